package javax.microedition.midlet;

import java.util.HashMap;
import java.util.Map;

/** Desktop stand-in: the descriptor's attributes are a map the test fills; the test runs the life cycle. */
public abstract class MIDlet {
    public static final Map<String, String> PROPERTIES = new HashMap<>();

    protected MIDlet() {
    }

    public final String getAppProperty(String key) {
        return PROPERTIES.get(key);
    }

    public boolean destroyed;

    public final void notifyDestroyed() {
        destroyed = true;
    }

    public void startForTest() {
        startApp();
    }

    public void exitForTest() {
        destroyApp(true);
    }

    protected abstract void startApp();

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional);
}
