package javax.microedition.midlet;

public abstract class MIDlet {
    protected MIDlet() {}
    protected abstract void startApp() throws MIDletStateChangeException;
    protected abstract void pauseApp();
    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;
    public final void notifyDestroyed() {}
    public final void notifyPaused() {}
    public final String getAppProperty(String key) { throw new RuntimeException(); }
    public final void resumeRequest() {}
    public final boolean platformRequest(String URL) { throw new RuntimeException(); }
    public final int checkPermission(String permission) { throw new RuntimeException(); }
}
