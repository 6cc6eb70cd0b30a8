package qmx;

/** Drives the viewer's key handling and sheet arithmetic the way Sheetpaint does on a phone. */
public final class SheetmathTest {
    private static final int NO_GAME_ACTION = 0;
    private static final int GAME_UP = 1;
    private static final int GAME_LEFT = 2;
    private static final int GAME_RIGHT = 5;
    private static final int GAME_DOWN = 6;
    private static final int GAME_FIRE = 8;
    // Soft and arrow keys have negative, phone-specific codes.
    private static final int ARROW_KEY = -1;
    private static final String NO_NAME = null;

    private final Check check = new Check();

    public static void main(String[] args) {
        SheetmathTest test = new SheetmathTest();
        test.keysMapToActions();
        test.scrollingIsContinuousAcrossTileSeams();
        test.pagingKeepsAnEighthOfTheScreen();
        test.theSheetsEdgesStopMovement();
        test.tileKeysFollowReadingOrder();
        test.visibleTilesAreThoseTheScreenOverlaps();
        test.resizingAndRestoringKeepTheViewOnTheSheet();
        test.positionIndicatorAndHelp();
        test.tileNamesMatchThePackedPictures();
        test.theBookEndsBelowItsInk();
        test.aVolumeKeepsToItsRowsAndCountsTheWholeBook();
        test.dragsScrollWithTheFinger();
        test.listsKeepTheChoiceOnScreen();
        test.check.finish();
    }

    private void keysMapToActions() {
        int[][] cases = {
            {'2', NO_GAME_ACTION, Sheetmath.UP},
            {'8', GAME_DOWN, Sheetmath.DOWN},
            {'4', NO_GAME_ACTION, Sheetmath.LEFT},
            {'6', NO_GAME_ACTION, Sheetmath.RIGHT},
            {'3', NO_GAME_ACTION, Sheetmath.PAGE_UP},
            {'9', NO_GAME_ACTION, Sheetmath.PAGE_DOWN},
            {'1', NO_GAME_ACTION, Sheetmath.PREVIOUS_TILE},
            {'7', NO_GAME_ACTION, Sheetmath.NEXT_TILE},
            {'0', NO_GAME_ACTION, Sheetmath.FIRST_TILE},
            {'#', NO_GAME_ACTION, Sheetmath.LAST_TILE},
            {'5', GAME_FIRE, Sheetmath.CONTENTS},
            {'*', NO_GAME_ACTION, Sheetmath.HELP},
            {ARROW_KEY, GAME_UP, Sheetmath.UP},
            {ARROW_KEY, GAME_DOWN, Sheetmath.DOWN},
            {ARROW_KEY, GAME_LEFT, Sheetmath.LEFT},
            {ARROW_KEY, GAME_RIGHT, Sheetmath.RIGHT},
            {ARROW_KEY, GAME_FIRE, Sheetmath.SELECT},
            {-6, NO_GAME_ACTION, Sheetmath.SOFT_LEFT},
            {-7, NO_GAME_ACTION, Sheetmath.SOFT_RIGHT},
            {-21, NO_GAME_ACTION, Sheetmath.SOFT_LEFT},
            {-22, NO_GAME_ACTION, Sheetmath.SOFT_RIGHT},
            {21, NO_GAME_ACTION, Sheetmath.SOFT_LEFT},
            {22, NO_GAME_ACTION, Sheetmath.SOFT_RIGHT},
            {-202, NO_GAME_ACTION, Sheetmath.SOFT_LEFT},
            {-203, NO_GAME_ACTION, Sheetmath.SOFT_RIGHT},
            // Siemens' soft keys are other makers' arrows: the arrow wins where the phone says so.
            {-1, NO_GAME_ACTION, Sheetmath.SOFT_LEFT},
            {-4, NO_GAME_ACTION, Sheetmath.SOFT_RIGHT},
            {-4, GAME_RIGHT, Sheetmath.RIGHT},
            {-99, NO_GAME_ACTION, Sheetmath.NONE},
        };
        for (int[] c : cases) {
            check.equal(c[2], Sheetmath.actionForKey(c[0], c[1], NO_NAME), "action of key " + c[0] + " game " + c[1]);
        }
        Object[][] named = {
            {"SOFT1", Sheetmath.SOFT_LEFT}, {"Left Soft Key", Sheetmath.SOFT_LEFT}, {"Soft2", Sheetmath.SOFT_RIGHT},
            {"SOFTKEY RIGHT", Sheetmath.SOFT_RIGHT}, {"Clear", Sheetmath.NONE},
        };
        for (Object[] c : named) {
            check.equal(c[1], Sheetmath.actionForKey(-99, NO_GAME_ACTION, (String) c[0]), "a key named " + c[0]);
        }
    }

    private void scrollingIsContinuousAcrossTileSeams() {
        Sheetmath m = new Sheetmath(2, 1, 100, 300);
        m.setView(100, 100);
        for (int i = 0; i < 17; i++) {
            check.that(m.apply(Sheetmath.DOWN), "step " + i + " moves the view");
        }
        check.equal(17 * 12, m.y(), "steps of an eighth of the screen, straight over the seam at 300");
        check.equal(0, m.firstVisibleRow(), "the upper tile is still on screen");
        check.equal(1, m.lastVisibleRow(), "and the lower one below it");
        check.equal(-204 + 300, m.screenY(1), "the lower tile starts where the upper one ends");
    }

    private void pagingKeepsAnEighthOfTheScreen() {
        Sheetmath m = new Sheetmath(3, 1, 240, 320);
        m.setView(240, 320);
        m.apply(Sheetmath.PAGE_DOWN);
        check.equal(280, m.y(), "a page down keeps 40 of 320 lines");
        m.apply(Sheetmath.PAGE_UP);
        check.equal(0, m.y(), "a page up returns");
    }

    private void theSheetsEdgesStopMovement() {
        Sheetmath m = new Sheetmath(1, 1, 100, 100);
        int[] actions = {Sheetmath.UP, Sheetmath.DOWN, Sheetmath.LEFT, Sheetmath.RIGHT, Sheetmath.PAGE_UP,
                         Sheetmath.PAGE_DOWN, Sheetmath.PREVIOUS_TILE, Sheetmath.NEXT_TILE, Sheetmath.FIRST_TILE,
                         Sheetmath.LAST_TILE, Sheetmath.NONE};
        for (int action : actions) {
            check.that(!m.apply(action), "a screen-sized sheet never moves, action " + action);
            check.that(m.x() == 0 && m.y() == 0, "still home, action " + action);
        }
        Sheetmath wide = new Sheetmath(2, 2, 100, 100);
        wide.setView(120, 80);
        wide.apply(Sheetmath.PAGE_DOWN);
        check.equal(70, wide.y(), "a page down");
        wide.apply(Sheetmath.LAST_TILE);
        check.that(wide.x() == 80 && wide.y() == 120, "# shows the end of the last tile: "
                   + wide.x() + "," + wide.y());
        check.that(!wide.apply(Sheetmath.PAGE_DOWN) && !wide.apply(Sheetmath.DOWN) && !wide.apply(Sheetmath.RIGHT),
                   "nothing beyond the sheet");
    }

    private void tileKeysFollowReadingOrder() {
        Sheetmath m = new Sheetmath(2, 2, 100, 100);
        m.setView(50, 50);
        m.apply(Sheetmath.NEXT_TILE);
        check.that(m.x() == 100 && m.y() == 0, "next tile in the row");
        m.apply(Sheetmath.NEXT_TILE);
        check.that(m.x() == 0 && m.y() == 100, "the next row's first tile follows the row's last");
        m.apply(Sheetmath.DOWN);
        m.apply(Sheetmath.PREVIOUS_TILE);
        check.that(m.x() == 0 && m.y() == 100, "previous first returns to the top of the current tile");
        m.apply(Sheetmath.PREVIOUS_TILE);
        check.that(m.x() == 100 && m.y() == 0, "then to the tile before");
        m.apply(Sheetmath.LAST_TILE);
        check.that(m.x() == 100 && m.y() == 150, "# goes to the end of the last tile");
        check.that(!m.apply(Sheetmath.NEXT_TILE), "nothing after the last tile");
        check.that(m.apply(Sheetmath.FIRST_TILE) && m.x() == 0 && m.y() == 0, "back to the first tile");
    }

    private void visibleTilesAreThoseTheScreenOverlaps() {
        Sheetmath m = new Sheetmath(4, 2, 100, 100);
        m.setView(100, 100);
        check.that(m.firstVisibleRow() == 0 && m.lastVisibleRow() == 0, "an aligned screen shows one row");
        check.that(m.firstVisibleColumn() == 0 && m.lastVisibleColumn() == 0, "and one column");
        m.apply(Sheetmath.DOWN);
        m.apply(Sheetmath.RIGHT);
        check.that(m.lastVisibleRow() == 1 && m.lastVisibleColumn() == 1, "off the seams it touches four");
        check.that(m.isVisible(1, 1) && !m.isVisible(2, 0), "visibility follows the overlap");
        Sheetmath small = new Sheetmath(5, 1, 100, 50);
        small.setView(100, 120);
        check.equal(2, small.lastVisibleRow(), "tiles smaller than the screen: all that it touches");
    }

    private void resizingAndRestoringKeepTheViewOnTheSheet() {
        Sheetmath m = new Sheetmath(1, 1, 200, 400);
        m.setView(100, 100);
        m.restore(150, 350);
        check.that(m.x() == 100 && m.y() == 300, "a saved position beyond this screen's reach is clamped");
        m.setView(200, 300);
        check.that(m.x() == 0 && m.y() == 100, "a larger screen pulls the view back onto the sheet");
        m.restore(-5, 50);
        check.that(m.x() == 0 && m.y() == 50, "negative positions count as 0");
    }

    private void positionIndicatorAndHelp() {
        Sheetmath m = new Sheetmath(10, 1, 240, 320);
        m.setView(240, 320);
        check.equal("0%  1 / 10", m.positionText(), "position at the start");
        for (int i = 0; i < 4; i++) {
            m.apply(Sheetmath.NEXT_TILE);
        }
        check.equal("44%  5 / 10", m.positionText(), "position at the fifth tile: 4 of 9 screens");
        m.apply(Sheetmath.LAST_TILE);
        check.equal("100%  10 / 10", m.positionText(), "position at the end");
        check.equal(288, m.barTop(), "the bar at the bottom of the screen");
        check.equal(32, m.barLength(), "the bar is as long as the screen's share of the sheet");
        check.that(m.apply(Sheetmath.HELP) && m.helpShown(), "* shows the help");
        int y = m.y();
        check.that(m.apply(Sheetmath.PAGE_UP) && !m.helpShown(), "any key closes the help");
        check.equal(y, m.y(), "the key that closes the help does nothing else");
    }

    private void tileNamesMatchThePackedPictures() {
        Sheetmath m = new Sheetmath(120, 2, 10, 10);
        check.equal("pngs/one120x2_0101.png", m.tileName("pngs/one120x2_", 0, 0), "first tile");
        check.equal("pngs/one120x2_0102.png", m.tileName("pngs/one120x2_", 0, 1), "second column");
        m.setDigits(3);
        check.equal("pngs/one120x2_100002.png", m.tileName("pngs/one120x2_", 99, 1), "three-digit fields");
    }

    private void theBookEndsBelowItsInk() {
        Sheetmath m = new Sheetmath(3, 1, 100, 100);
        m.setView(100, 80);
        m.setInkHeight(230);
        m.apply(Sheetmath.LAST_TILE);
        check.equal(150, m.y(), "# stops where the ink ends, not at the last tile's blank bottom");
        check.that(!m.apply(Sheetmath.DOWN), "nothing to scroll below the ink");
        check.equal("100%  3 / 3", m.positionText(), "the end of the ink is the end of the book");
        m.restore(0, 220);
        check.equal(150, m.y(), "a saved position below the ink comes back to its end");
        m.setInkHeight(150);
        m.apply(Sheetmath.LAST_TILE);
        check.that(m.y() == 70 && m.positionText().equals("100%  3 / 3"),
                   "a blank last row is never shown: " + m.y() + ", " + m.positionText());
        m.setInkHeight(9999);
        check.equal(300, m.inkHeight(), "no ink height below the sheet");
        m.setInkHeight(0);
        check.equal(300, m.inkHeight(), "none at all means the whole sheet");
    }

    private void aVolumeKeepsToItsRowsAndCountsTheWholeBook() {
        // Rows 4 to 6 of a ten-row book, on a screen of half a tile.
        Sheetmath m = new Sheetmath(10, 1, 100, 100);
        m.setView(100, 50);
        m.setVolume(4, 3);
        m.setEndNote(20);
        check.equal(400, m.y(), "a volume opens at its first row");
        check.equal(4, m.firstVisibleRow(), "and shows it");
        check.that(!m.apply(Sheetmath.UP) && !m.apply(Sheetmath.PREVIOUS_TILE), "nothing above the volume");
        check.equal("42%  5 / 10", m.positionText(), "the position counts the whole book");
        m.apply(Sheetmath.LAST_TILE);
        check.equal(700 + 20 - 50, m.y(), "# goes to the volume's end and the note below it");
        check.that(m.atVolumeEnd(), "the reader is at the volume's end");
        check.equal(30, m.volumeEndOnScreen(), "the note's place: below the last row");
        check.equal(6, m.lastVisibleRow(), "no row of the next volume is drawn");
        check.that(!m.apply(Sheetmath.NEXT_TILE) && !m.apply(Sheetmath.DOWN), "nothing below the volume");
        check.that(m.holds(400) && m.holds(699) && !m.holds(399) && !m.holds(700), "the volume's lines");
        check.that(!m.jumpTo(820), "a heading in a later volume is not jumped to");
        check.that(m.jumpTo(510) && m.y() == 510, "one in this volume is");
        m.restore(0, 50);
        check.equal(400, m.y(), "a saved position of another volume comes back into this one");
        Sheetmath last = new Sheetmath(10, 1, 100, 100);
        last.setView(100, 50);
        last.setVolume(7, 3);
        last.setEndNote(20);
        last.apply(Sheetmath.LAST_TILE);
        check.that(last.y() == 950 && !last.atVolumeEnd(), "the book's last volume has no note to make room for");
    }

    private void dragsScrollWithTheFinger() {
        Sheetmath m = new Sheetmath(2, 2, 100, 100);
        m.setView(50, 50);
        check.that(m.drag(-30, -40) && m.x() == 30 && m.y() == 40, "dragging up and left shows what is below and right");
        check.that(m.drag(10, 25) && m.x() == 20 && m.y() == 15, "and back");
        check.that(m.drag(500, 500) && m.x() == 0 && m.y() == 0, "a drag stops at the sheet's edge");
        check.that(!m.drag(5, 5), "beyond it, nothing moves");
    }

    private void listsKeepTheChoiceOnScreen() {
        Sheetlist list = new Sheetlist(new String[] {"a", "b", "c", "d", "e"}, new int[] {0, 1, 1, 0, 2});
        list.setShown(2);
        check.that(!list.move(-1) && list.selected() == 0, "nothing above the first entry");
        list.move(3);
        check.that(list.selected() == 3 && list.top() == 2, "the shown part follows the choice down");
        check.equal(3, list.entryOnLine(1), "the entry on the second shown line");
        check.equal(-1, list.entryOnLine(2), "no entry below the shown lines");
        list.move(10);
        check.that(list.selected() == 4 && list.top() == 3, "the choice stops at the last entry");
        check.equal(4, list.entryOnLine(1), "the last entry on the last shown line");
        list.select(1);
        check.that(list.top() == 1, "and up again");
        list.setShown(10);
        check.that(list.top() == 0, "a taller screen shows all from the first");
        check.equal(2, list.indent(4), "indents kept");
    }
}
