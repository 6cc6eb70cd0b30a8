package javax.microedition.lcdui;

public class Image {
    private Image() {}
    public static Image createImage(int width, int height) { throw new RuntimeException(); }
    public static Image createImage(String name) throws java.io.IOException { throw new RuntimeException(); }
    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) { throw new RuntimeException(); }
    public static Image createImage(java.io.InputStream stream) throws java.io.IOException { throw new RuntimeException(); }
    public Graphics getGraphics() { throw new RuntimeException(); }
    public int getWidth() { throw new RuntimeException(); }
    public int getHeight() { throw new RuntimeException(); }
    public boolean isMutable() { throw new RuntimeException(); }
}
