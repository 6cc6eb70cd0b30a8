package qmx;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * The phone's launcher icon, drawn here rather than kept as a binary: a page with lines of
 * text cut in two by a tile seam. 32 pixels square, a size every MIDP phone scales from.
 */
final class Launcher {
    static final int SIZE = 32;
    private static final Color PAGE = new Color(0xFFFFFF);
    private static final Color EDGE = new Color(0x2F4F7F);
    private static final Color TEXT = new Color(0x404040);
    private static final Color SEAM = new Color(0xE07020);

    private Launcher() {
    }

    static byte[] icon() throws IOException {
        BufferedImage image = new BufferedImage(SIZE, SIZE, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        try {
            g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g.setColor(PAGE);
            g.fillRect(5, 2, 22, 28);
            g.setColor(EDGE);
            g.setStroke(new BasicStroke(2));
            g.drawRect(5, 2, 22, 28);
            g.setColor(TEXT);
            g.setStroke(new BasicStroke(1));
            for (int y = 7; y <= 25; y += 4) {
                g.drawLine(9, y, y % 8 == 7 ? 19 : 23, y);
            }
            g.setColor(SEAM);
            g.drawLine(2, 16, 29, 16);
        } finally {
            g.dispose();
        }
        ByteArrayOutputStream png = new ByteArrayOutputStream();
        ImageIO.write(image, "png", png);
        return png.toByteArray();
    }
}
