package javax.microedition.lcdui;

/** Desktop stand-in for a phone screen: a fixed size the test chooses. */
public abstract class Displayable {
    private int width = 240;
    private int height = 320;

    Displayable() {
    }

    public void addCommand(Command cmd) {
    }

    public void setCommandListener(CommandListener l) {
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
