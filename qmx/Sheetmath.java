package qmx;

/**
 * Where the phone's screen stands on the sheet, and what each key does to it. The sheet is
 * the whole page the tiles were cut from; the screen scrolls over it continuously and shows
 * pieces of every tile it overlaps, so a line that a tile seam cuts is still seen whole.
 * It knows nothing of the screen itself, so the viewer's behaviour can be exercised without
 * a phone; it is compiled for CLDC 1.0 like the viewer that packs it (integers only).
 *
 * Keys: 2/8 and up/down scroll by an eighth of the screen, 4/6 and left/right likewise
 * sideways; 3/9 (and fire) page up and down by a screen less one eighth, so the last line
 * stays in view; 1/7 go to the previous and next tile in reading order; 0 and # go to the
 * first and the last tile; 5 shows or hides the position; * shows the help.
 */
public final class Sheetmath {
    // Descriptor attributes in which the packing tool tells the viewer where the tiles are.
    public static final String PREFIX_KEY = "Sheet-Prefix";
    public static final String ROWS_KEY = "Sheet-Rows";
    public static final String COLUMNS_KEY = "Sheet-Columns";
    public static final String TILE_WIDTH_KEY = "Sheet-Tile-Width";
    public static final String TILE_HEIGHT_KEY = "Sheet-Tile-Height";
    // Digits of the row and of the column in a tile's name; 2 when absent.
    public static final String DIGITS_KEY = "Sheet-Digits";

    public static final int NONE = 0;
    public static final int UP = 1;
    public static final int DOWN = 2;
    public static final int LEFT = 3;
    public static final int RIGHT = 4;
    public static final int PAGE_UP = 5;
    public static final int PAGE_DOWN = 6;
    public static final int PREVIOUS_TILE = 7;
    public static final int NEXT_TILE = 8;
    public static final int FIRST_TILE = 9;
    public static final int LAST_TILE = 10;
    public static final int TOGGLE_POSITION = 11;
    public static final int HELP = 12;

    // The key codes and game actions that MIDP fixes for every phone.
    private static final int KEY_NUM0 = 48;
    private static final int KEY_STAR = 42;
    private static final int KEY_POUND = 35;
    private static final int GAME_UP = 1;
    private static final int GAME_LEFT = 2;
    private static final int GAME_RIGHT = 5;
    private static final int GAME_DOWN = 6;
    private static final int GAME_FIRE = 8;

    private static final int[] NUMBER_KEY_ACTIONS = {
        FIRST_TILE, PREVIOUS_TILE, UP, PAGE_UP, LEFT, TOGGLE_POSITION, RIGHT, NEXT_TILE, DOWN, PAGE_DOWN
    };

    /** The keys as the help screen lists them, one line each. */
    public static final String[] HELP_LINES = {
        "2 8  up, down",
        "4 6  left, right",
        "3 9  page up, down",
        "1 7  previous, next tile",
        "0 #  first, last tile",
        "5    position on/off",
        "*    this help",
        "",
        "Any key: back"
    };

    // A page keeps one eighth of the screen in view, so the reader does not lose the line.
    private static final int PAGE_OVERLAP_DIVISOR = 8;
    private static final int STEP_DIVISOR = 8;
    private static final int DEFAULT_DIGITS = 2;

    private final int rows;
    private final int columns;
    private final int tileWidth;
    private final int tileHeight;
    private int digits = DEFAULT_DIGITS;
    private int viewWidth;
    private int viewHeight;
    private int x;
    private int y;
    // Where the reader asked to be: the view is as close to it as the screen allows, so that a
    // position restored before the screen's final size is known still lands right.
    private int wantedX;
    private int wantedY;
    private boolean positionShown = true;
    private boolean helpShown;

    public Sheetmath(int rows, int columns, int tileWidth, int tileHeight) {
        this.rows = Math.max(1, rows);
        this.columns = Math.max(1, columns);
        this.tileWidth = Math.max(1, tileWidth);
        this.tileHeight = Math.max(1, tileHeight);
        setView(this.tileWidth, this.tileHeight);
    }

    /** Number keys win over game actions: many phones also map 2/4/6/8 to the arrows. */
    public static int actionForKey(int keyCode, int gameAction) {
        if (keyCode >= KEY_NUM0 && keyCode < KEY_NUM0 + NUMBER_KEY_ACTIONS.length) {
            return NUMBER_KEY_ACTIONS[keyCode - KEY_NUM0];
        }
        if (keyCode == KEY_STAR) {
            return HELP;
        }
        if (keyCode == KEY_POUND) {
            return LAST_TILE;
        }
        switch (gameAction) {
            case GAME_UP: return UP;
            case GAME_DOWN: return DOWN;
            case GAME_LEFT: return LEFT;
            case GAME_RIGHT: return RIGHT;
            case GAME_FIRE: return PAGE_DOWN;
            default: return NONE;
        }
    }

    public void setDigits(int digits) {
        this.digits = Math.max(1, digits);
    }

    public void setView(int width, int height) {
        viewWidth = Math.max(1, width);
        viewHeight = Math.max(1, height);
        x = clamp(wantedX, maxX());
        y = clamp(wantedY, maxY());
    }

    /** Puts the view back where an earlier run left it, as far as this screen allows. */
    public void restore(int savedX, int savedY) {
        wantedX = savedX;
        wantedY = savedY;
        x = clamp(savedX, maxX());
        y = clamp(savedY, maxY());
    }

    /** Applies one action; true when the screen must be drawn again. */
    public boolean apply(int action) {
        if (helpShown) {
            // Any key closes the help; it does nothing else.
            helpShown = false;
            return true;
        }
        switch (action) {
            case UP: return moveTo(x, y - step(viewHeight));
            case DOWN: return moveTo(x, y + step(viewHeight));
            case LEFT: return moveTo(x - step(viewWidth), y);
            case RIGHT: return moveTo(x + step(viewWidth), y);
            case PAGE_UP: return moveTo(x, y - page());
            case PAGE_DOWN: return moveTo(x, y + page());
            case PREVIOUS_TILE: return previousTile();
            case NEXT_TILE: return goToTile(tileIndex() + 1);
            case FIRST_TILE: return goToTile(0);
            case LAST_TILE: return goToTile(rows * columns - 1);
            case TOGGLE_POSITION:
                positionShown = !positionShown;
                return true;
            case HELP:
                helpShown = true;
                return true;
            default: return false;
        }
    }

    /** The picture name the packing tool gave a tile: prefix, row and column with leading zeros. */
    public String tileName(String prefix, int row, int column) {
        return prefix + padded(row + 1) + padded(column + 1) + ".png";
    }

    // The tiles the screen overlaps: only these are drawn and kept in memory.
    public int firstVisibleRow() { return Math.min(rows - 1, y / tileHeight); }
    public int lastVisibleRow() { return Math.min(rows - 1, (y + viewHeight - 1) / tileHeight); }
    public int firstVisibleColumn() { return Math.min(columns - 1, x / tileWidth); }
    public int lastVisibleColumn() { return Math.min(columns - 1, (x + viewWidth - 1) / tileWidth); }

    public boolean isVisible(int row, int column) {
        return row >= firstVisibleRow() && row <= lastVisibleRow()
            && column >= firstVisibleColumn() && column <= lastVisibleColumn();
    }

    /** Where a tile's top-left corner lands on the screen. */
    public int screenX(int column) { return column * tileWidth - x; }
    public int screenY(int row) { return row * tileHeight - y; }

    /** The tile under the middle of the screen, counted from 1 in reading order, as "12 / 261". */
    public String positionText() {
        int row = Math.min(rows - 1, (y + viewHeight / 2) / tileHeight);
        int column = Math.min(columns - 1, (x + viewWidth / 2) / tileWidth);
        return (row * columns + column + 1) + " / " + (rows * columns);
    }

    /** Top and length of the position bar on a screen of the view's height. */
    public int barTop() {
        return (int) ((long) y * viewHeight / sheetHeight());
    }

    public int barLength() {
        return Math.max(2, (int) ((long) viewHeight * viewHeight / sheetHeight()));
    }

    public int x() { return x; }
    public int y() { return y; }
    public int rows() { return rows; }
    public int columns() { return columns; }
    public int tileWidth() { return tileWidth; }
    public int tileHeight() { return tileHeight; }
    public boolean positionShown() { return positionShown; }
    public boolean helpShown() { return helpShown; }

    private int tileIndex() {
        return firstVisibleRow() * columns + firstVisibleColumn();
    }

    /** Back to the top of the current tile first, then on to the tile before it. */
    private boolean previousTile() {
        int index = tileIndex();
        int row = index / columns;
        int column = index % columns;
        if (x != clamp(column * tileWidth, maxX()) || y != clamp(row * tileHeight, maxY())) {
            return goToTile(index);
        }
        return goToTile(index - 1);
    }

    private boolean goToTile(int index) {
        if (index < 0 || index >= rows * columns) {
            return false;
        }
        return moveTo((index % columns) * tileWidth, (index / columns) * tileHeight);
    }

    private boolean moveTo(int newX, int newY) {
        newX = clamp(newX, maxX());
        newY = clamp(newY, maxY());
        boolean moved = newX != x || newY != y;
        x = newX;
        y = newY;
        wantedX = newX;
        wantedY = newY;
        return moved;
    }

    private int sheetWidth() { return columns * tileWidth; }
    private int sheetHeight() { return rows * tileHeight; }
    private int maxX() { return Math.max(0, sheetWidth() - viewWidth); }
    private int maxY() { return Math.max(0, sheetHeight() - viewHeight); }
    private int page() { return Math.max(1, viewHeight - viewHeight / PAGE_OVERLAP_DIVISOR); }

    private static int clamp(int value, int max) {
        return Math.max(0, Math.min(max, value));
    }

    private static int step(int viewSize) {
        return Math.max(1, viewSize / STEP_DIVISOR);
    }

    /**
     * Digits of the row and of the column in the tiles' names: two while the sheet has at most
     * 99 rows and 99 columns, else as many as the larger count has, so every tile has its own name.
     */
    public static int tileNumberDigits(int rows, int columns) {
        int largest = Math.max(rows, columns);
        return largest <= 99 ? 2 : String.valueOf(largest).length();
    }

    public static String zeroPadded(int value, int digits) {
        StringBuffer text = new StringBuffer(String.valueOf(value));
        while (text.length() < digits) {
            text.insert(0, '0');
        }
        return text.toString();
    }

    private String padded(int value) {
        String text = String.valueOf(value);
        StringBuffer out = new StringBuffer();
        for (int i = text.length(); i < digits; i++) {
            out.append('0');
        }
        return out.append(text).toString();
    }
}
