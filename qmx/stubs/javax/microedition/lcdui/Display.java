package javax.microedition.lcdui;

import javax.microedition.midlet.MIDlet;

public class Display {
    private Display() {}
    public static Display getDisplay(MIDlet m) { throw new RuntimeException(); }
    public Displayable getCurrent() { throw new RuntimeException(); }
    public void setCurrent(Displayable nextDisplayable) {}
    public boolean isColor() { throw new RuntimeException(); }
    public int numColors() { throw new RuntimeException(); }
    public void callSerially(Runnable r) {}
    public boolean vibrate(int duration) { throw new RuntimeException(); }
}
