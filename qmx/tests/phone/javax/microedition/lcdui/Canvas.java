package javax.microedition.lcdui;

import java.util.HashMap;
import java.util.Map;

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

    // Key names a test gives; other keys are named after their code, as many phones do.
    public static final Map<Integer, String> KEY_NAMES = new HashMap<>();

    /** Number keys have no game action on this phone; the arrows and fire are -1 .. -5, as on Nokia's. */
    public int getGameAction(int keyCode) {
        switch (keyCode) {
            case -1: return UP;
            case -2: return DOWN;
            case -3: return LEFT;
            case -4: return RIGHT;
            case -5: return FIRE;
            default: return 0;
        }
    }

    public String getKeyName(int keyCode) {
        String name = KEY_NAMES.get(keyCode);
        return name != null ? name : "Key " + keyCode;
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

    public void touchForTest(int x, int y, int toX, int toY, int steps) {
        pointerPressed(x, y);
        for (int i = 1; i <= steps; i++) {
            pointerDragged(x + (toX - x) * i / steps, y + (toY - y) * i / steps);
        }
        pointerReleased(toX, toY);
    }

    public void repeatForTest(int keyCode) {
        keyRepeated(keyCode);
    }

    public void hideForTest() {
        hideNotify();
    }

    protected void keyPressed(int keyCode) {
    }

    protected void pointerPressed(int x, int y) {
    }

    protected void pointerDragged(int x, int y) {
    }

    protected void pointerReleased(int x, int y) {
    }

    protected void hideNotify() {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected abstract void paint(Graphics g);
}
