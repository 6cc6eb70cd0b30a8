package qmx;

import java.awt.image.BufferedImage;
import java.io.File;
import java.lang.reflect.Field;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

/**
 * Runs the packed viewer classes on a desktop stand-in for a phone: a page with a line of
 * text across both tile seams is cut into a 2 x 2 sheet, and every screen the keys reach is
 * compared with the page.
 */
public final class SheetpaintTest {
    private static final int TILE_W = 100;
    private static final int TILE_H = 150;
    private static final int SCREEN_W = 120;
    private static final int SCREEN_H = 100;
    private static final int INK = 0x000000;
    private static final int PAPER = 0xFFFFFF;
    // The "line of text": a band crossing the row seam (y = 150) and the column seam (x = 100).
    private static final int LINE_LEFT = 60;
    private static final int LINE_RIGHT = 140;
    private static final int LINE_TOP = 140;
    private static final int LINE_BOTTOM = 160;
    private static final int KEY_DOWN = '8';
    private static final int KEY_RIGHT = '6';
    private static final int KEY_POSITION = '5';
    private static final int KEY_HELP = '*';
    private static final int KEY_LAST = '#';

    private final Check check = new Check();
    private BufferedImage page;

    public static void main(String[] args) throws Exception {
        SheetpaintTest test = new SheetpaintTest();
        test.packTheSheet();
        test.aLineAcrossTheSeamsIsSeenWholeOnOneScreen(args.length > 1 ? new File(args[1]) : null);
        test.positionHelpAndMissingMemoryAreShown();
        test.thePositionSurvivesARestart();
        test.check.finish();
    }

    private void packTheSheet() {
        page = new BufferedImage(2 * TILE_W, 2 * TILE_H, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < page.getHeight(); y++) {
            for (int x = 0; x < page.getWidth(); x++) {
                boolean ink = x >= LINE_LEFT && x < LINE_RIGHT && y >= LINE_TOP && y < LINE_BOTTOM;
                // A faint pattern elsewhere, so that a misplaced tile shows.
                page.setRGB(x, y, ink ? INK : PAPER - ((x * 7 + y * 13) % 64));
            }
        }
        Image.RESOURCES.clear();
        for (int row = 0; row < 2; row++) {
            for (int column = 0; column < 2; column++) {
                String name = "/pngs/one2x2_0" + (row + 1) + "0" + (column + 1) + ".png";
                Image.RESOURCES.put(name, page.getSubimage(column * TILE_W, row * TILE_H, TILE_W, TILE_H));
            }
        }
        MIDlet.PROPERTIES.clear();
        MIDlet.PROPERTIES.put(Sheetmath.PREFIX_KEY, "pngs/one2x2_");
        MIDlet.PROPERTIES.put(Sheetmath.ROWS_KEY, "2");
        MIDlet.PROPERTIES.put(Sheetmath.COLUMNS_KEY, "2");
        MIDlet.PROPERTIES.put(Sheetmath.TILE_WIDTH_KEY, Integer.toString(TILE_W));
        MIDlet.PROPERTIES.put(Sheetmath.TILE_HEIGHT_KEY, Integer.toString(TILE_H));
        MIDlet.PROPERTIES.put(Sheetmath.DIGITS_KEY, "2");
    }

    private Sheetpaint start() {
        Sheetview view = new Sheetview();
        view.startForTest();
        Sheetpaint canvas = (Sheetpaint) Display.getDisplay(view).getCurrent();
        canvas.resizeForTest(SCREEN_W, SCREEN_H);
        return canvas;
    }

    private void aLineAcrossTheSeamsIsSeenWholeOnOneScreen(File saveFolder) throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        check.that(canvas.isFullScreenForTest(), "the viewer takes the whole screen");
        canvas.pressForTest(KEY_POSITION);
        boolean lineWhole = false;
        int screens = 0;
        for (int right = 0; right < 4; right++) {
            for (int down = 0; down < 30; down++) {
                Graphics g = canvas.paintForTest();
                int[] at = viewOrigin(canvas);
                screens++;
                check.that(matchesPage(g.screen, at[0], at[1]), "screen at " + at[0] + "," + at[1]
                           + " shows the page there, pixel for pixel");
                check.that(heldTiles(canvas) <= visibleTiles(at), "no more tiles held than the screen touches at "
                           + at[0] + "," + at[1]);
                boolean whole = at[0] <= LINE_LEFT && at[0] + SCREEN_W >= LINE_RIGHT
                    && at[1] <= LINE_TOP && at[1] + SCREEN_H >= LINE_BOTTOM;
                if (whole && !lineWhole && saveFolder != null) {
                    ImageIO.write(g.screen, "png", new File(saveFolder, "viewer-line-across-seams.png"));
                }
                lineWhole |= whole;
                canvas.pressForTest(KEY_DOWN);
            }
            canvas.pressForTest('0');
            for (int i = 0; i <= right; i++) {
                canvas.pressForTest(KEY_RIGHT);
            }
        }
        check.that(screens > 0 && lineWhole, "some screen shows the line crossing both seams whole");
    }

    private void positionHelpAndMissingMemoryAreShown() throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        check.that(canvas.paintForTest().strings.contains("1 / 4"), "the position shows the first tile");
        canvas.pressForTest(KEY_LAST);
        check.that(canvas.paintForTest().strings.contains("4 / 4"), "# goes to the last tile");
        canvas.pressForTest(KEY_HELP);
        check.that(canvas.paintForTest().strings.contains(Sheetmath.HELP_LINES[0]), "* shows the help");
        canvas.pressForTest(KEY_DOWN);
        check.that(!canvas.paintForTest().strings.contains(Sheetmath.HELP_LINES[0]), "a key closes it");
        Image.TOO_LARGE.put("/pngs/one2x2_0101.png", Boolean.TRUE);
        canvas.pressForTest('0');
        boolean said = false;
        for (String s : canvas.paintForTest().strings) {
            said |= s.startsWith("Not enough memory for /pngs/one2x2_0101.png");
        }
        Image.TOO_LARGE.clear();
        check.that(said, "a tile the heap cannot hold is reported on the screen, not fatal");
    }

    private void thePositionSurvivesARestart() throws Exception {
        RecordStore.STORES.clear();
        Sheetview first = new Sheetview();
        first.startForTest();
        Sheetpaint canvas = (Sheetpaint) Display.getDisplay(first).getCurrent();
        canvas.resizeForTest(SCREEN_W, SCREEN_H);
        for (int i = 0; i < 9; i++) {
            canvas.pressForTest(KEY_DOWN);
        }
        int[] before = viewOrigin(canvas);
        first.exitForTest();
        Sheetpaint again = start();
        again.resizeForTest(SCREEN_W, SCREEN_H);
        int[] after = viewOrigin(again);
        check.that(before[1] > 0 && before[0] == after[0] && before[1] == after[1],
                   "reading goes on at " + before[0] + "," + before[1] + " after a restart, not at "
                   + after[0] + "," + after[1]);
    }

    private boolean matchesPage(BufferedImage screen, int x0, int y0) {
        for (int y = 0; y < screen.getHeight(); y++) {
            for (int x = 0; x < screen.getWidth(); x++) {
                int px = x0 + x;
                int py = y0 + y;
                int expected = px < page.getWidth() && py < page.getHeight() ? page.getRGB(px, py) & 0xFFFFFF : PAPER;
                if ((screen.getRGB(x, y) & 0xFFFFFF) != expected) {
                    return false;
                }
            }
        }
        return true;
    }

    private static int visibleTiles(int[] at) {
        int columns = (at[0] + SCREEN_W - 1) / TILE_W - at[0] / TILE_W + 1;
        int rows = (at[1] + SCREEN_H - 1) / TILE_H - at[1] / TILE_H + 1;
        return Math.min(2, columns) * Math.min(2, rows);
    }

    private static Sheetmath mathOf(Sheetpaint canvas) throws Exception {
        Field f = Sheetpaint.class.getDeclaredField("math");
        f.setAccessible(true);
        return (Sheetmath) f.get(canvas);
    }

    private static int[] viewOrigin(Sheetpaint canvas) throws Exception {
        Sheetmath m = mathOf(canvas);
        return new int[] {m.x(), m.y()};
    }

    private static int heldTiles(Sheetpaint canvas) throws Exception {
        Field f = Sheetpaint.class.getDeclaredField("heldImage");
        f.setAccessible(true);
        int held = 0;
        for (Object o : (Object[]) f.get(canvas)) {
            held += o == null ? 0 : 1;
        }
        return held;
    }

}
