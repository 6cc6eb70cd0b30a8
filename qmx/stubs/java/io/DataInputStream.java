package java.io;

public class DataInputStream extends InputStream {
    protected InputStream in;
    public DataInputStream(InputStream in) {}
    public int read() throws IOException { throw new RuntimeException(); }
    public final void readFully(byte[] b) throws IOException {}
    public final void readFully(byte[] b, int off, int len) throws IOException {}
    public final int skipBytes(int n) throws IOException { throw new RuntimeException(); }
    public final boolean readBoolean() throws IOException { throw new RuntimeException(); }
    public final byte readByte() throws IOException { throw new RuntimeException(); }
    public final int readUnsignedByte() throws IOException { throw new RuntimeException(); }
    public final short readShort() throws IOException { throw new RuntimeException(); }
    public final int readUnsignedShort() throws IOException { throw new RuntimeException(); }
    public final char readChar() throws IOException { throw new RuntimeException(); }
    public final int readInt() throws IOException { throw new RuntimeException(); }
    public final long readLong() throws IOException { throw new RuntimeException(); }
    public final String readUTF() throws IOException { throw new RuntimeException(); }
    public void close() throws IOException {}
}
