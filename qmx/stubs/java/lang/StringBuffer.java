package java.lang;

public final class StringBuffer {
    public StringBuffer() {}
    public StringBuffer(int length) {}
    public StringBuffer(String str) {}
    public int length() { throw new RuntimeException(); }
    public int capacity() { throw new RuntimeException(); }
    public void ensureCapacity(int minimumCapacity) {}
    public void setLength(int newLength) {}
    public char charAt(int index) { throw new RuntimeException(); }
    public void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {}
    public void setCharAt(int index, char ch) {}
    public StringBuffer append(Object obj) { throw new RuntimeException(); }
    public StringBuffer append(String str) { throw new RuntimeException(); }
    public StringBuffer append(char[] str) { throw new RuntimeException(); }
    public StringBuffer append(char[] str, int offset, int len) { throw new RuntimeException(); }
    public StringBuffer append(boolean b) { throw new RuntimeException(); }
    public StringBuffer append(char c) { throw new RuntimeException(); }
    public StringBuffer append(int i) { throw new RuntimeException(); }
    public StringBuffer append(long l) { throw new RuntimeException(); }
    public StringBuffer delete(int start, int end) { throw new RuntimeException(); }
    public StringBuffer deleteCharAt(int index) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, Object obj) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, String str) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, char[] str) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, boolean b) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, char c) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, int i) { throw new RuntimeException(); }
    public StringBuffer insert(int offset, long l) { throw new RuntimeException(); }
    public StringBuffer reverse() { throw new RuntimeException(); }
    public String toString() { throw new RuntimeException(); }
}
