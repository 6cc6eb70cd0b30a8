package javax.microedition.lcdui;

public class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;
    Graphics() {}
    public void translate(int x, int y) {}
    public int getTranslateX() { throw new RuntimeException(); }
    public int getTranslateY() { throw new RuntimeException(); }
    public int getColor() { throw new RuntimeException(); }
    public void setColor(int red, int green, int blue) {}
    public void setColor(int RGB) {}
    public Font getFont() { throw new RuntimeException(); }
    public void setFont(Font font) {}
    public int getClipX() { throw new RuntimeException(); }
    public int getClipY() { throw new RuntimeException(); }
    public int getClipWidth() { throw new RuntimeException(); }
    public int getClipHeight() { throw new RuntimeException(); }
    public void clipRect(int x, int y, int width, int height) {}
    public void setClip(int x, int y, int width, int height) {}
    public void drawLine(int x1, int y1, int x2, int y2) {}
    public void fillRect(int x, int y, int width, int height) {}
    public void drawRect(int x, int y, int width, int height) {}
    public void drawString(String str, int x, int y, int anchor) {}
    public void drawImage(Image img, int x, int y, int anchor) {}
}
