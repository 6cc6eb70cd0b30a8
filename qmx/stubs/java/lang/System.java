package java.lang;

public final class System {
    public static final java.io.PrintStream out = null;
    public static final java.io.PrintStream err = null;
    private System() {}
    public static long currentTimeMillis() { throw new RuntimeException(); }
    public static void arraycopy(Object src, int srcPosition, Object dst, int dstPosition, int length) {}
    public static int identityHashCode(Object x) { throw new RuntimeException(); }
    public static String getProperty(String key) { throw new RuntimeException(); }
    public static void exit(int status) {}
    public static void gc() {}
}
