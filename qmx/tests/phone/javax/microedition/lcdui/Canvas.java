package javax.microedition.lcdui;

/** Desktop stand-in: keys are delivered by the test; paint draws into a picture it can read. */
public abstract class Canvas extends Displayable {
    public static final int UP = 1;
    public static final int DOWN = 6;
    public static final int LEFT = 2;
    public static final int RIGHT = 5;
    public static final int FIRE = 8;
    private boolean fullScreen;

    protected Canvas() {
    }

    public void setFullScreenMode(boolean mode) {
        fullScreen = mode;
    }

    public boolean isFullScreenForTest() {
        return fullScreen;
    }

    /** Number keys have no game action on this phone; negative codes are game actions themselves. */
    public int getGameAction(int keyCode) {
        if (keyCode >= 0) {
            return 0;
        }
        return -keyCode;
    }

    public final void repaint() {
    }

    public void pressForTest(int keyCode) {
        keyPressed(keyCode);
    }

    public Graphics paintForTest() {
        Graphics g = new Graphics(getWidth(), getHeight());
        paint(g);
        return g;
    }

    protected void keyPressed(int keyCode) {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected abstract void paint(Graphics g);
}
