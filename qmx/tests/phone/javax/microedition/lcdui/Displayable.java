package javax.microedition.lcdui;

/** Desktop stand-in for a phone screen: a fixed size the test chooses. */
public abstract class Displayable {
    private int width = 240;
    private int height = 320;

    Displayable() {
    }

    private final java.util.List<Command> commands = new java.util.ArrayList<>();
    private CommandListener listener;

    public void addCommand(Command cmd) {
        commands.add(cmd);
    }

    public void setCommandListener(CommandListener l) {
        listener = l;
    }

    /** What a phone that keeps the soft keys for commands does when the reader picks one. */
    public void commandForTest(String label) {
        for (Command c : commands) {
            if (c.label.equals(label)) {
                listener.commandAction(c, this);
                return;
            }
        }
        throw new IllegalArgumentException("no command " + label);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    /** What a phone does when the screen turns or the soft-key bar goes. */
    public void resizeForTest(int w, int h) {
        width = w;
        height = h;
        sizeChanged(w, h);
    }

    protected void sizeChanged(int w, int h) {
    }
}
