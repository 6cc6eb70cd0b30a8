package java.lang;

public class Object {
    public Object() {}
    public final Class getClass() { throw new RuntimeException(); }
    public int hashCode() { throw new RuntimeException(); }
    public boolean equals(Object obj) { throw new RuntimeException(); }
    public String toString() { throw new RuntimeException(); }
    public final void notify() {}
    public final void notifyAll() {}
    public final void wait(long timeout) throws InterruptedException {}
    public final void wait(long timeout, int nanos) throws InterruptedException {}
    public final void wait() throws InterruptedException {}
}
