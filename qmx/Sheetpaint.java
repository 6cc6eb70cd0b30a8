package qmx;

import java.io.IOException;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Draws the part of the sheet the screen covers, from the two or four tiles it overlaps.
 * Only those tiles' pictures are held: the sheet may be far larger than the heap.
 */
final class Sheetpaint extends Canvas {
    private static final int BACKGROUND = 0xFFFFFF;
    private static final int INK = 0x000000;
    private static final int PANEL = 0xFFFFE0;
    private static final int BAR = 0x808080;
    private static final int BAR_WIDTH = 3;
    private static final int MARGIN = 2;

    private final Sheetmath math;
    private final String prefix;
    // Loaded tiles by reading-order index; slots are reused as the screen moves on.
    private int[] heldIndex = new int[0];
    private Image[] heldImage = new Image[0];
    private String problem;

    Sheetpaint(Sheetmath math, String prefix) {
        this.math = math;
        this.prefix = prefix;
        // The soft-key bar would hide the bottom rows of every screen.
        setFullScreenMode(true);
    }

    protected void paint(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        math.setView(width, height);
        g.setColor(BACKGROUND);
        g.fillRect(0, 0, width, height);
        if (math.helpShown()) {
            drawLines(g, Sheetmath.HELP_LINES, width, 0);
            return;
        }
        dropHiddenTiles();
        problem = null;
        for (int row = math.firstVisibleRow(); row <= math.lastVisibleRow(); row++) {
            for (int column = math.firstVisibleColumn(); column <= math.lastVisibleColumn(); column++) {
                Image tile = tile(row, column);
                if (tile != null) {
                    g.drawImage(tile, math.screenX(column), math.screenY(row), Graphics.TOP | Graphics.LEFT);
                }
            }
        }
        if (math.positionShown()) {
            drawPosition(g, width);
        }
        if (problem != null) {
            drawLines(g, new String[] {problem}, width, 0);
        }
    }

    protected void keyPressed(int keyCode) {
        if (math.apply(Sheetmath.actionForKey(keyCode, gameActionOf(keyCode)))) {
            repaint();
        }
    }

    protected void keyRepeated(int keyCode) {
        keyPressed(keyCode);
    }

    protected void sizeChanged(int width, int height) {
        math.setView(width, height);
        repaint();
    }

    private int gameActionOf(int keyCode) {
        try {
            return getGameAction(keyCode);
        } catch (IllegalArgumentException notAKey) {
            return 0;
        }
    }

    /** Frees the pictures the screen left before new ones are loaded, so the heap holds at most a screenful. */
    private void dropHiddenTiles() {
        int kept = 0;
        for (int i = 0; i < heldIndex.length; i++) {
            int index = heldIndex[i];
            if (heldImage[i] != null && math.isVisible(index / math.columns(), index % math.columns())) {
                heldIndex[kept] = index;
                heldImage[kept] = heldImage[i];
                kept++;
            }
        }
        for (int i = kept; i < heldImage.length; i++) {
            heldImage[i] = null;
            heldIndex[i] = -1;
        }
    }

    private Image tile(int row, int column) {
        int index = row * math.columns() + column;
        int free = -1;
        for (int i = 0; i < heldIndex.length; i++) {
            if (heldImage[i] != null && heldIndex[i] == index) {
                return heldImage[i];
            }
            if (heldImage[i] == null && free < 0) {
                free = i;
            }
        }
        Image image = load(row, column);
        if (image == null) {
            return null;
        }
        if (free < 0) {
            free = grow();
        }
        heldIndex[free] = index;
        heldImage[free] = image;
        return image;
    }

    private Image load(int row, int column) {
        String name = "/" + math.tileName(prefix, row, column);
        try {
            return Image.createImage(name);
        } catch (IOException e) {
            problem = "Missing " + name;
        } catch (OutOfMemoryError e) {
            problem = "Not enough memory for " + name + " (" + math.tileWidth() + " x " + math.tileHeight() + ")";
        }
        return null;
    }

    private int grow() {
        int size = heldIndex.length;
        int[] indexes = new int[size + 1];
        Image[] images = new Image[size + 1];
        System.arraycopy(heldIndex, 0, indexes, 0, size);
        System.arraycopy(heldImage, 0, images, 0, size);
        heldIndex = indexes;
        heldImage = images;
        return size;
    }

    private void drawPosition(Graphics g, int width) {
        g.setColor(BAR);
        g.fillRect(width - BAR_WIDTH, math.barTop(), BAR_WIDTH, math.barLength());
        int lineHeight = Font.getDefaultFont().getHeight() + 2 * MARGIN;
        drawLines(g, new String[] {math.positionText()}, width, Math.max(0, getHeight() - lineHeight));
    }

    /** A few lines of text on a light panel at the right edge, from top downwards. */
    private void drawLines(Graphics g, String[] lines, int width, int top) {
        Font font = Font.getDefaultFont();
        int lineHeight = font.getHeight();
        int textWidth = 0;
        for (int i = 0; i < lines.length; i++) {
            textWidth = Math.max(textWidth, font.stringWidth(lines[i]));
        }
        int panelWidth = Math.min(width, textWidth + 2 * MARGIN);
        int left = width - panelWidth - BAR_WIDTH;
        g.setFont(font);
        g.setColor(PANEL);
        g.fillRect(Math.max(0, left), top, panelWidth, lines.length * lineHeight + 2 * MARGIN);
        g.setColor(INK);
        for (int i = 0; i < lines.length; i++) {
            g.drawString(lines[i], Math.max(0, left) + MARGIN, top + MARGIN + i * lineHeight, Graphics.TOP | Graphics.LEFT);
        }
    }
}
