package java.lang;

public class Runtime {
    private Runtime() {}
    public static Runtime getRuntime() { throw new RuntimeException(); }
    public void exit(int status) {}
    public long freeMemory() { throw new RuntimeException(); }
    public long totalMemory() { throw new RuntimeException(); }
    public void gc() {}
}
