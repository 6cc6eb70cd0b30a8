package java.lang;

public class Throwable {
    public Throwable() {}
    public Throwable(String message) {}
    public String getMessage() { throw new RuntimeException(); }
    public String toString() { throw new RuntimeException(); }
    public void printStackTrace() {}
}
