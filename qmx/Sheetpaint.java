package qmx;

import java.io.IOException;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Shows the current tile; only that one tile's picture is held, the sheet may be far larger than the heap. */
final class Sheetpaint extends Canvas {
    private static final int BACKGROUND = 0xFFFFFF;
    private static final int INK = 0x000000;

    private final Sheetmath math;
    private final String prefix;
    private Image tile;
    private String problem;

    Sheetpaint(Sheetmath math, String prefix) {
        this.math = math;
        this.prefix = prefix;
        loadTile();
    }

    protected void paint(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        math.setView(width, height);
        g.setColor(BACKGROUND);
        g.fillRect(0, 0, width, height);
        if (tile != null) {
            g.drawImage(tile, -math.x(), -math.y(), Graphics.TOP | Graphics.LEFT);
        } else {
            g.setColor(INK);
            g.drawString(problem, 0, 0, Graphics.TOP | Graphics.LEFT);
        }
    }

    protected void keyPressed(int keyCode) {
        if (math.apply(Sheetmath.actionForKey(keyCode, gameActionOf(keyCode)))) {
            loadTile();
        }
        repaint();
    }

    protected void keyRepeated(int keyCode) {
        keyPressed(keyCode);
    }

    protected void sizeChanged(int width, int height) {
        math.setView(width, height);
        repaint();
    }

    private int gameActionOf(int keyCode) {
        try {
            return getGameAction(keyCode);
        } catch (IllegalArgumentException notAKey) {
            return 0;
        }
    }

    private void loadTile() {
        // Drop the old picture first: two tiles at once may not fit in a phone's heap.
        tile = null;
        String name = "/" + math.tileName(prefix);
        try {
            tile = Image.createImage(name);
            problem = null;
        } catch (IOException e) {
            problem = "Missing " + name;
        }
    }
}
