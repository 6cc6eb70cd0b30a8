package javax.microedition.lcdui;

import javax.microedition.midlet.MIDlet;

/** Desktop stand-in: one display whose current screen the test reads. */
public class Display {
    private static final Display ONLY = new Display();
    private Displayable current;

    private Display() {
    }

    public static Display getDisplay(MIDlet m) {
        return ONLY;
    }

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable next) {
        current = next;
    }
}
