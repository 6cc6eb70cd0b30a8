package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;

/** Desktop stand-in that draws into an RGB picture and remembers the strings drawn. */
public class Graphics {
    public static final int LEFT = 4;
    public static final int TOP = 16;
    public final BufferedImage screen;
    public final List<String> strings = new ArrayList<>();
    // Where each string went: its left edge and top.
    public final List<int[]> places = new ArrayList<>();
    private int color;

    Graphics(int width, int height) {
        screen = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    }

    public void setColor(int rgb) {
        color = rgb;
    }

    public void setFont(Font font) {
    }

    public void fillRect(int x, int y, int width, int height) {
        for (int py = Math.max(0, y); py < Math.min(screen.getHeight(), y + height); py++) {
            for (int px = Math.max(0, x); px < Math.min(screen.getWidth(), x + width); px++) {
                screen.setRGB(px, py, color);
            }
        }
    }

    public void drawString(String str, int x, int y, int anchor) {
        strings.add(str);
        places.add(new int[] {x, y});
        // Drawn as well, in a font of the stand-in's 6 x 10 cell, so a saved screen can be looked at.
        java.awt.Graphics2D g = screen.createGraphics();
        g.setColor(new java.awt.Color(color));
        g.setFont(new java.awt.Font(java.awt.Font.MONOSPACED, java.awt.Font.PLAIN, 10));
        g.drawString(str, x, y + 8);
        g.dispose();
    }

    public void drawImage(Image img, int x, int y, int anchor) {
        BufferedImage source = img.picture;
        for (int py = 0; py < source.getHeight(); py++) {
            for (int px = 0; px < source.getWidth(); px++) {
                int sx = x + px;
                int sy = y + py;
                if (sx >= 0 && sy >= 0 && sx < screen.getWidth() && sy < screen.getHeight()) {
                    screen.setRGB(sx, sy, source.getRGB(px, py));
                }
            }
        }
    }
}
