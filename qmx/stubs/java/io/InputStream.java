package java.io;

public abstract class InputStream {
    public InputStream() {}
    public abstract int read() throws IOException;
    public int read(byte[] b) throws IOException { throw new RuntimeException(); }
    public int read(byte[] b, int off, int len) throws IOException { throw new RuntimeException(); }
    public long skip(long n) throws IOException { throw new RuntimeException(); }
    public int available() throws IOException { throw new RuntimeException(); }
    public void close() throws IOException {}
    public synchronized void mark(int readlimit) {}
    public synchronized void reset() throws IOException {}
    public boolean markSupported() { throw new RuntimeException(); }
}
