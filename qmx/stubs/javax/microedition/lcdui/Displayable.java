package javax.microedition.lcdui;

public abstract class Displayable {
    Displayable() {}
    public String getTitle() { throw new RuntimeException(); }
    public void setTitle(String s) {}
    public void addCommand(Command cmd) {}
    public void removeCommand(Command cmd) {}
    public void setCommandListener(CommandListener l) {}
    public int getWidth() { throw new RuntimeException(); }
    public int getHeight() { throw new RuntimeException(); }
    public boolean isShown() { throw new RuntimeException(); }
    protected void sizeChanged(int w, int h) {}
}
