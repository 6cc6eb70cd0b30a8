package qmx;

/** Drives the viewer's key handling and tile arithmetic the way Sheetpaint does on a phone. */
public final class SheetmathTest {
    private static final int NO_GAME_ACTION = 0;
    private static final int GAME_UP = 1;
    private static final int GAME_LEFT = 2;
    private static final int GAME_RIGHT = 5;
    private static final int GAME_DOWN = 6;
    private static final int GAME_FIRE = 8;
    // Soft and arrow keys have negative, phone-specific codes.
    private static final int ARROW_KEY = -1;

    private final Check check = new Check();

    public static void main(String[] args) {
        SheetmathTest test = new SheetmathTest();
        test.keysMapToActions();
        test.scrollingDownCrossesIntoTheTileBelow();
        test.scrollingUpEntersTheTileAboveAtItsBottom();
        test.sidewaysScrollingCrossesColumns();
        test.theSheetsEdgesStopMovement();
        test.tilePagingFollowsReadingOrder();
        test.smallTilesMoveOnAtOnce();
        test.resizingTheScreenKeepsTheViewInsideTheTile();
        test.tileNamesMatchThePackedPictures();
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
            {'5', GAME_FIRE, Sheetmath.NONE},
            {'*', NO_GAME_ACTION, Sheetmath.NONE},
            {'#', NO_GAME_ACTION, Sheetmath.NONE},
            {ARROW_KEY, GAME_UP, Sheetmath.UP},
            {ARROW_KEY, GAME_DOWN, Sheetmath.DOWN},
            {ARROW_KEY, GAME_LEFT, Sheetmath.LEFT},
            {ARROW_KEY, GAME_RIGHT, Sheetmath.RIGHT},
            {ARROW_KEY, GAME_FIRE, Sheetmath.PAGE_DOWN},
            {ARROW_KEY, NO_GAME_ACTION, Sheetmath.NONE},
        };
        for (int[] c : cases) {
            check.equal(c[2], Sheetmath.actionForKey(c[0], c[1]), "action of key " + c[0] + " game " + c[1]);
        }
    }

    private void scrollingDownCrossesIntoTheTileBelow() {
        Sheetmath m = new Sheetmath(2, 1, 100, 300);
        m.setView(100, 100);
        check.that(!m.apply(Sheetmath.DOWN), "a step down stays in the tile");
        check.equal(12, m.y(), "a step is an eighth of the screen");
        m.apply(Sheetmath.PAGE_DOWN);
        check.equal(12 + 88, m.y(), "a page keeps an eighth of the screen");
        m.apply(Sheetmath.PAGE_DOWN);
        m.apply(Sheetmath.PAGE_DOWN);
        check.equal(200, m.y(), "the view stops at the tile's bottom");
        check.that(m.apply(Sheetmath.DOWN), "at the bottom the next step changes the tile");
        check.equal(1, m.row(), "row after crossing down");
        check.equal(0, m.y(), "the tile below starts at its top");
    }

    private void scrollingUpEntersTheTileAboveAtItsBottom() {
        Sheetmath m = new Sheetmath(2, 1, 100, 300);
        m.setView(100, 100);
        m.apply(Sheetmath.NEXT_TILE);
        check.that(m.apply(Sheetmath.UP), "up at the top changes the tile");
        check.equal(0, m.row(), "row after crossing up");
        check.equal(200, m.y(), "the tile above is shown at its bottom");
        check.that(!m.apply(Sheetmath.PAGE_UP), "paging up stays in the tile");
        check.equal(112, m.y(), "a page up");
    }

    private void sidewaysScrollingCrossesColumns() {
        Sheetmath m = new Sheetmath(1, 2, 150, 100);
        m.setView(100, 100);
        for (int i = 0; i < 5; i++) {
            check.that(!m.apply(Sheetmath.RIGHT), "scrolling right inside the first column");
        }
        check.equal(50, m.x(), "the view stops at the tile's right edge");
        check.that(m.apply(Sheetmath.RIGHT), "right at the edge changes the tile");
        check.equal(1, m.column(), "column after crossing right");
        check.equal(0, m.x(), "the tile on the right starts at its left");
        check.that(m.apply(Sheetmath.LEFT), "left at the left edge changes the tile");
        check.equal(0, m.column(), "column after crossing left");
        check.equal(50, m.x(), "the tile on the left is shown at its right edge");
    }

    private void theSheetsEdgesStopMovement() {
        Sheetmath m = new Sheetmath(1, 1, 100, 100);
        int[] actions = {Sheetmath.UP, Sheetmath.DOWN, Sheetmath.LEFT, Sheetmath.RIGHT, Sheetmath.PAGE_UP,
                         Sheetmath.PAGE_DOWN, Sheetmath.PREVIOUS_TILE, Sheetmath.NEXT_TILE, Sheetmath.FIRST_TILE,
                         Sheetmath.NONE};
        for (int action : actions) {
            check.that(!m.apply(action), "a single tile never changes, action " + action);
            check.that(m.row() == 0 && m.column() == 0 && m.x() == 0 && m.y() == 0, "still home, action " + action);
        }
    }

    private void tilePagingFollowsReadingOrder() {
        Sheetmath m = new Sheetmath(2, 2, 100, 100);
        m.apply(Sheetmath.NEXT_TILE);
        check.that(m.apply(Sheetmath.NEXT_TILE), "the tile after the end of a row");
        check.that(m.row() == 1 && m.column() == 0, "the next row's first tile follows the row's last");
        m.apply(Sheetmath.NEXT_TILE);
        check.that(!m.apply(Sheetmath.NEXT_TILE), "nothing after the last tile");
        check.that(m.apply(Sheetmath.PREVIOUS_TILE), "the previous tile");
        check.that(m.row() == 1 && m.column() == 0, "previous of the last tile");
        check.that(m.apply(Sheetmath.FIRST_TILE), "back to the first tile");
        check.that(m.row() == 0 && m.column() == 0, "first tile");
    }

    private void smallTilesMoveOnAtOnce() {
        Sheetmath m = new Sheetmath(3, 1, 100, 50);
        m.setView(240, 320);
        check.that(m.apply(Sheetmath.DOWN), "a tile smaller than the screen has nothing to scroll");
        check.that(m.x() == 0 && m.y() == 0, "small tiles are drawn from their corner");
    }

    private void resizingTheScreenKeepsTheViewInsideTheTile() {
        Sheetmath m = new Sheetmath(1, 1, 200, 400);
        m.setView(100, 100);
        m.apply(Sheetmath.PAGE_DOWN);
        m.apply(Sheetmath.PAGE_DOWN);
        m.apply(Sheetmath.RIGHT);
        m.setView(200, 300);
        check.equal(0, m.x(), "x after the screen grew");
        check.equal(100, m.y(), "y after the screen grew");
    }

    private void tileNamesMatchThePackedPictures() {
        Sheetmath m = new Sheetmath(120, 2, 10, 10);
        check.equal("pngs/one120x2_001001.png", m.tileName("pngs/one120x2_"), "first tile");
        m.apply(Sheetmath.NEXT_TILE);
        check.equal("pngs/one120x2_001002.png", m.tileName("pngs/one120x2_"), "second column");
        for (int i = 0; i < 198; i++) {
            m.apply(Sheetmath.NEXT_TILE);
        }
        check.equal("pngs/one120x2_100002.png", m.tileName("pngs/one120x2_"), "three-digit row");
        check.equal("pngs/one99x4_0101.png", new Sheetmath(99, 4, 10, 10).tileName("pngs/one99x4_"), "two digits");
    }
}
