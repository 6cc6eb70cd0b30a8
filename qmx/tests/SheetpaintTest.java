package qmx;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

/**
 * Runs the packed viewer classes on a desktop stand-in for a phone: a page with a line of
 * text across both tile seams is cut into a 2 x 2 sheet, and every screen the keys reach is
 * compared with the page; then the menu, the contents, the position's saving, touch and the
 * viewer's own texts. The jar's root is a folder on the class path (property qmx.jarRoot),
 * where the test puts the contents entry.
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
    private static final int KEY_UP = '2';
    private static final int KEY_DOWN = '8';
    private static final int KEY_RIGHT = '6';
    private static final int KEY_CONTENTS = '5';
    private static final int KEY_HELP = '*';
    private static final int KEY_LAST = '#';
    private static final int SOFT_LEFT = -6;
    private static final int SOFT_RIGHT = -7;
    private static final int ARROW_UP = -1;
    // The stand-in's font: every character 6 pixels wide, lines 10 high.
    private static final int CHAR_W = 6;
    private static final int LINE_H = 10;
    private static final long A_DAY = 86400000L;

    private final Check check = new Check();
    private final File jarRoot = new File(System.getProperty("qmx.jarRoot"));
    private BufferedImage page;

    public static void main(String[] args) throws Exception {
        SheetpaintTest test = new SheetpaintTest();
        try {
            test.packTheSheet();
            test.aLineAcrossTheSeamsIsSeenWholeOnOneScreen(args.length > 1 ? new File(args[1]) : null);
            test.thePositionShowsForAMomentAfterAMove();
            test.helpAndMissingMemoryFitTheScreen();
            test.softKeysCommandsAndTapsOpenTheMenu();
            test.theContentsJumpToAHeading();
            test.aVolumeSaysWhereTheRestIs();
            test.thePositionIsSavedWhileReadingForThisBook();
            test.dragsScroll();
        } catch (Throwable t) {
            // The viewers' waiting threads would keep the virtual machine alive.
            t.printStackTrace();
            System.exit(1);
        }
        test.check.finish();
    }

    private void packTheSheet() throws IOException {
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
        MIDlet.PROPERTIES.put(Sheetmath.BOOK_KEY, "book-a");
        writeContents(new int[0], new int[0], new int[0], new String[0]);
    }

    /** The contents entry as the packing tool writes it, where the viewer's class loader finds it. */
    private void writeContents(int[] levels, int[] y, int[] volumes, String[] texts) throws IOException {
        List<Packsmith.Heading> headings = new ArrayList<>();
        for (int i = 0; i < texts.length; i++) {
            headings.add(new Packsmith.Heading(levels[i], y[i], texts[i]));
        }
        List<Packsmith.Volume> split = new ArrayList<>();
        for (int i = 0; i < volumes.length; i++) {
            split.add(new Packsmith.Volume(volumes[i], volumes[i] + 1, i + 1));
        }
        jarRoot.mkdirs();
        Files.write(new File(jarRoot, Sheetmath.CONTENTS_ENTRY.substring(1)).toPath(),
                    Packsmith.contentsBytes(headings, TILE_H, split));
    }

    private Sheetview view;

    private Sheetpaint start() {
        view = new Sheetview();
        view.startForTest();
        Sheetpaint canvas = (Sheetpaint) Display.getDisplay(view).getCurrent();
        // The moment lasts until a check ends it, so no check depends on the machine's speed.
        canvas.momentMillis = A_DAY;
        canvas.showPosition();
        canvas.resizeForTest(SCREEN_W, SCREEN_H);
        return canvas;
    }

    private void aLineAcrossTheSeamsIsSeenWholeOnOneScreen(File saveFolder) throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        check.that(canvas.isFullScreenForTest(), "the viewer takes the whole screen");
        boolean lineWhole = false;
        int screens = 0;
        for (int right = 0; right < 4; right++) {
            for (int down = 0; down < 30; down++) {
                canvas.momentOver();
                Graphics g = canvas.paintForTest();
                int[] at = viewOrigin(canvas);
                screens++;
                check.that(matchesPage(g.screen, at[0], at[1], SCREEN_H), "screen at " + at[0] + "," + at[1]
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

    private void thePositionShowsForAMomentAfterAMove() throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        check.that(canvas.paintForTest().strings.contains("0%  1 / 4"), "the position shows at the start");
        canvas.momentOver();
        check.that(canvas.paintForTest().strings.isEmpty(), "and goes after a moment");
        canvas.pressForTest(KEY_LAST);
        check.that(canvas.paintForTest().strings.contains("100%  4 / 4"), "# shows the end, and the position");
        canvas.momentOver();
        check.that(matchesPage(canvas.paintForTest().screen, 80, 200, SCREEN_H), "then the whole page there");
        // The waiting thread itself ends the moment: asked for one of a millisecond, it comes.
        canvas.momentMillis = 1;
        canvas.pressForTest(KEY_UP);
        for (int i = 0; i < 1000 && canvas.positionShown(); i++) {
            Thread.sleep(10);
        }
        check.that(!canvas.positionShown(), "the viewer hides the position by itself");
    }

    private void helpAndMissingMemoryFitTheScreen() throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        canvas.pressForTest(KEY_HELP);
        Graphics help = canvas.paintForTest();
        int keysRight = 0;
        int second = -1;
        boolean aligned = true;
        for (String[] line : Sheetmath.HELP_LINES) {
            int[] keys = help.places.get(help.strings.indexOf(line[0]));
            int[] what = help.places.get(help.strings.indexOf(line[1]));
            keysRight = Math.max(keysRight, keys[0] + CHAR_W * line[0].length());
            second = second < 0 ? what[0] : second;
            aligned &= what[0] == second && what[1] == keys[1];
        }
        check.that(aligned && second > keysRight, "the help's keys and what they do stand in two columns, "
                   + "the second at " + second + " right of every key (" + keysRight + ")");
        canvas.pressForTest(KEY_DOWN);
        check.that(!canvas.paintForTest().strings.contains(Sheetmath.HELP_LINES[0][1]), "a key closes it");

        // Away from the first tile, so that it is loaded again.
        canvas.pressForTest(KEY_LAST);
        canvas.paintForTest();
        canvas.resizeForTest(100, SCREEN_H);
        Image.TOO_LARGE.put("/pngs/one2x2_0101.png", Boolean.TRUE);
        canvas.pressForTest('0');
        canvas.momentOver();
        List<String> lines = canvas.paintForTest().strings;
        Image.TOO_LARGE.clear();
        boolean fits = !lines.isEmpty();
        for (String line : lines) {
            fits &= CHAR_W * line.length() <= 100;
        }
        check.equal("Notenoughmemoryfor/pngs/one2x2_0101.png(100x150)", String.join("", lines).replace(" ", ""),
                    "a tile the heap cannot hold is reported on the screen, not fatal");
        check.that(fits && lines.size() > 1, "the report wraps to a screen of 100 pixels: " + lines);
    }

    private void softKeysCommandsAndTapsOpenTheMenu() throws Exception {
        RecordStore.STORES.clear();
        int[] softKeys = {-6, -7, -21, -22, 21, 22, -202, -203};
        for (int key : softKeys) {
            Sheetpaint canvas = start();
            canvas.pressForTest(key);
            check.equal(Sheetpaint.MENU, canvas.screen(), "soft key " + key + " opens the menu");
            check.that(canvas.paintForTest().strings.containsAll(Arrays.asList(Sheetpaint.MENU_ENTRIES)),
                       "the menu shows its entries");
            canvas.pressForTest(SOFT_RIGHT);
            check.equal(Sheetpaint.READING, canvas.screen(), "the right soft key goes back from it");
        }
        Sheetpaint canvas = start();
        canvas.repeatForTest(KEY_DOWN);
        check.equal(12, viewOrigin(canvas)[1], "a held key goes on scrolling");
        canvas.pressForTest(SOFT_LEFT);
        canvas.repeatForTest(SOFT_LEFT);
        check.equal(Sheetpaint.MENU, canvas.screen(), "a held soft key leaves the menu open");
        canvas.pressForTest(SOFT_RIGHT);
        canvas.pressForTest(KEY_UP);
        javax.microedition.lcdui.Canvas.KEY_NAMES.put(-57, "SOFT1");
        canvas.pressForTest(-57);
        javax.microedition.lcdui.Canvas.KEY_NAMES.clear();
        check.equal(Sheetpaint.MENU, canvas.screen(), "a key the phone names a soft key opens it too");
        canvas.pressForTest(KEY_DOWN);
        canvas.pressForTest(SOFT_LEFT);
        check.that(canvas.paintForTest().strings.contains(Sheetmath.HELP_LINES[0][1]), "the menu's Help shows the help");
        canvas.pressForTest(KEY_DOWN);
        canvas.pressForTest(ARROW_UP);
        check.equal(Sheetpaint.READING, canvas.screen(), "an arrow key is no soft key");

        canvas.pressForTest(SOFT_LEFT);
        canvas.pressForTest(KEY_CONTENTS);
        check.equal(Sheetpaint.CONTENTS, canvas.screen(), "the menu's Contents opens the contents");
        check.that(canvas.paintForTest().strings.contains(Sheetpaint.NO_HEADINGS), "which say there are none");
        canvas.pressForTest(KEY_CONTENTS);
        check.equal(Sheetpaint.READING, canvas.screen(), "choosing that goes back to the page");

        canvas.commandForTest("Contents");
        check.equal(Sheetpaint.CONTENTS, canvas.screen(), "the Contents command, where the phone keeps the soft keys");
        canvas.pressForTest(SOFT_RIGHT);
        canvas.commandForTest("Help");
        check.that(canvas.paintForTest().strings.contains(Sheetmath.HELP_LINES[0][1]), "the Help command");
        canvas.pressForTest(KEY_DOWN);

        // A tap opens the menu on a touch phone; a tap on an entry chooses it (lines of 10 pixels
        // under a title line: Exit is the third).
        canvas.pressForTest(KEY_DOWN);
        canvas.touchForTest(60, 50, 60, 50, 0);
        check.equal(Sheetpaint.MENU, canvas.screen(), "a tap opens the menu");
        canvas.touchForTest(60, 3 * LINE_H + 5, 60, 3 * LINE_H + 5, 0);
        check.that(view.destroyed, "tapping Exit ends the viewer");
        check.equal(12, savedPosition()[1], "and keeps the place");
        view.destroyed = false;
        Sheetpaint other = start();
        other.commandForTest("Exit");
        check.that(view.destroyed, "so does the Exit command");
    }

    private void theContentsJumpToAHeading() throws Exception {
        RecordStore.STORES.clear();
        writeContents(new int[] {1, 2, 1}, new int[] {0, 140, 200}, new int[0],
                      new String[] {"Start", "A line across the seams, with a long title", "Lower half"});
        Sheetpaint canvas = start();
        canvas.pressForTest(KEY_CONTENTS);
        Graphics g = canvas.paintForTest();
        check.equal(Sheetpaint.CONTENTS, canvas.screen(), "5 opens the contents");
        check.that(g.strings.contains("Start") && g.strings.contains("Lower half"), "which list the headings: " + g.strings);
        boolean fitted = false;
        for (int i = 0; i < g.strings.size(); i++) {
            String s = g.strings.get(i);
            if (s.startsWith("A line")) {
                fitted = s.endsWith("...") && g.places.get(i)[0] > g.places.get(g.strings.indexOf("Start"))[0]
                    && g.places.get(i)[0] + CHAR_W * s.length() <= SCREEN_W;
            }
        }
        check.that(fitted, "a long heading is cut to the screen, a lower level indented");
        check.equal(0, canvas.list().selected(), "the heading the reader is at is chosen");
        canvas.pressForTest(KEY_DOWN);
        canvas.pressForTest(KEY_DOWN);
        canvas.pressForTest(KEY_CONTENTS);
        check.equal(Sheetpaint.READING, canvas.screen(), "choosing a heading goes back to the page");
        check.equal(200, viewOrigin(canvas)[1], "at that heading");
        check.equal(200, savedPosition()[1], "and keeps the place at once");
        canvas.pressForTest(KEY_CONTENTS);
        check.equal(2, canvas.list().selected(), "the contents open at the heading passed last");
        canvas.pressForTest(KEY_UP);
        canvas.touchForTest(10, 2 * LINE_H + 5, 10, 2 * LINE_H + 5, 0);
        check.equal(140, viewOrigin(canvas)[1], "a tap on a heading jumps to it");
    }

    private void aVolumeSaysWhereTheRestIs() throws Exception {
        RecordStore.STORES.clear();
        // The first of two volumes, holding the top row; the second heading is in the other.
        writeContents(new int[] {1, 1}, new int[] {0, 200}, new int[] {0, 1}, new String[] {"Start", "Lower half"});
        MIDlet.PROPERTIES.put(Sheetmath.VOLUME_KEY, "1");
        MIDlet.PROPERTIES.put(Sheetmath.VOLUMES_KEY, "2");
        MIDlet.PROPERTIES.put(Sheetmath.FIRST_ROW_KEY, "0");
        MIDlet.PROPERTIES.put(Sheetmath.VOLUME_ROWS_KEY, "1");
        MIDlet.PROPERTIES.put(Sheetmath.PACKAGE_KEY, "story");
        Image.RESOURCES.remove("/pngs/one2x2_0201.png");
        Image.RESOURCES.remove("/pngs/one2x2_0202.png");
        try {
            Sheetpaint canvas = start();
            canvas.pressForTest(KEY_CONTENTS);
            check.that(canvas.paintForTest().strings.contains("vol. 2"), "the contents say which volume holds a heading");
            canvas.pressForTest(KEY_DOWN);
            canvas.pressForTest(KEY_CONTENTS);
            check.equal(Sheetpaint.NOTE, canvas.screen(), "a heading in another volume is not jumped to");
            check.equal(Arrays.asList("Lower half", "is in volume 2 of 2:", "open story-2."), Arrays.asList(canvas.note()),
                        "the note says which volume to open");
            check.equal(0, viewOrigin(canvas)[1], "the view stays");
            canvas.resizeForTest(80, SCREEN_H);
            List<String> shown = canvas.paintForTest().strings;
            check.that(shown.contains("is in volume") && shown.contains("2 of 2:"), "the note wraps to a narrow screen: " + shown);
            canvas.resizeForTest(SCREEN_W, SCREEN_H);
            canvas.pressForTest(KEY_DOWN);
            check.equal(Sheetpaint.READING, canvas.screen(), "any key closes the note");
            canvas.pressForTest(KEY_LAST);
            canvas.momentOver();
            Graphics g = canvas.paintForTest();
            int[] at = viewOrigin(canvas);
            int end = TILE_H - at[1];
            int note = g.strings.indexOf("Go on with story-2.");
            check.that(note >= 0 && g.places.get(note)[1] >= end, "the volume's last screen names the next volume below its end");
            check.that(g.strings.indexOf("End of volume 1 of 2.") >= 0, "and says this one ends");
            check.that(matchesPage(g.screen, at[0], at[1], end), "above the note the page shows whole");
            check.that(g.strings.stream().noneMatch(s -> s.startsWith("Missing")), "no tile of the other volume is asked for");
        } finally {
            for (String key : new String[] {Sheetmath.VOLUME_KEY, Sheetmath.VOLUMES_KEY, Sheetmath.FIRST_ROW_KEY,
                                            Sheetmath.VOLUME_ROWS_KEY, Sheetmath.PACKAGE_KEY}) {
                MIDlet.PROPERTIES.remove(key);
            }
            packTheSheet();
        }
    }

    private void thePositionIsSavedWhileReadingForThisBook() throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        int presses = 0;
        while (savedPosition() == null && presses < 20) {
            canvas.pressForTest(KEY_DOWN);
            presses++;
        }
        // The middle of the 100-pixel screen reaches the second row (150) at y = 100: the ninth step of 12.
        check.equal(9, presses, "the position is saved when the tile under the middle changes");
        check.equal(108, savedPosition()[1], "with the view's place");
        canvas.pressForTest(KEY_DOWN);
        check.equal(108, savedPosition()[1], "not on every step inside one tile");
        canvas.hideForTest();
        check.equal(120, savedPosition()[1], "but when the phone hides the viewer");
        Sheetpaint again = start();
        check.equal(120, viewOrigin(again)[1], "reading goes on there after a restart");

        MIDlet.PROPERTIES.put(Sheetmath.BOOK_KEY, "book-b");
        Sheetpaint other = start();
        check.equal(0, viewOrigin(other)[1], "a new package of the book starts at the top, not at the old place");
        MIDlet.PROPERTIES.put(Sheetmath.BOOK_KEY, "book-a");
    }

    private void dragsScroll() throws Exception {
        RecordStore.STORES.clear();
        Sheetpaint canvas = start();
        canvas.touchForTest(60, 90, 40, 20, 5);
        check.that(Arrays.equals(new int[] {20, 70}, viewOrigin(canvas)), "a drag moves the page with the finger: "
                   + Arrays.toString(viewOrigin(canvas)));
        check.equal(Sheetpaint.READING, canvas.screen(), "a drag is no tap");
        canvas.touchForTest(60, 20, 62, 22, 1);
        check.equal(Sheetpaint.MENU, canvas.screen(), "a press that hardly moves is a tap");
    }

    private int[] savedPosition() throws Exception {
        RecordStore store = RecordStore.STORES.get("position");
        if (store == null || store.getNumRecords() == 0) {
            return null;
        }
        java.nio.ByteBuffer record = java.nio.ByteBuffer.wrap(store.getRecord(1));
        return new int[] {record.getInt(0), record.getInt(4)};
    }

    private boolean matchesPage(BufferedImage screen, int x0, int y0, int rows) {
        for (int y = 0; y < Math.min(rows, screen.getHeight()); y++) {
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
