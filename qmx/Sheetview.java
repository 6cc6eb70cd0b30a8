package qmx;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;

/** The phone application: reads the sheet's layout that the packing tool wrote into the descriptor. */
public final class Sheetview extends MIDlet implements CommandListener {
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Sheetpaint canvas;

    public Sheetview() {
    }

    protected void startApp() {
        if (canvas == null) {
            Sheetmath math = new Sheetmath(number(Sheetmath.ROWS_KEY), number(Sheetmath.COLUMNS_KEY),
                                           number(Sheetmath.TILE_WIDTH_KEY), number(Sheetmath.TILE_HEIGHT_KEY));
            String prefix = getAppProperty(Sheetmath.PREFIX_KEY);
            canvas = new Sheetpaint(math, prefix == null ? "" : prefix);
            canvas.addCommand(exit);
            canvas.setCommandListener(this);
        }
        Display.getDisplay(this).setCurrent(canvas);
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            destroyApp(true);
            notifyDestroyed();
        }
    }

    /** A missing or damaged attribute counts as 1, which still shows the first tile. */
    private int number(String key) {
        String value = getAppProperty(key);
        if (value == null) {
            return 1;
        }
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            return 1;
        }
    }
}
