package java.lang;

public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;
    public Thread() {}
    public Thread(Runnable target) {}
    public static Thread currentThread() { throw new RuntimeException(); }
    public static void yield() {}
    public static void sleep(long millis) throws InterruptedException {}
    public synchronized void start() {}
    public void run() {}
    public final boolean isAlive() { throw new RuntimeException(); }
    public final void setPriority(int newPriority) {}
    public final int getPriority() { throw new RuntimeException(); }
    public static int activeCount() { throw new RuntimeException(); }
    public final void join() throws InterruptedException {}
    public String toString() { throw new RuntimeException(); }
}
