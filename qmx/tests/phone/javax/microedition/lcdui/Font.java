package javax.microedition.lcdui;

/** Desktop stand-in: a fixed cell of 6 x 10 pixels per character. */
public final class Font {
    private static final Font DEFAULT = new Font();

    private Font() {
    }

    public static Font getDefaultFont() {
        return DEFAULT;
    }

    public int getHeight() {
        return 10;
    }

    public int stringWidth(String str) {
        return 6 * str.length();
    }
}
