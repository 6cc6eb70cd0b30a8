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
 * first tile and the end of the book; 5 opens the contents; * shows the help; the soft keys
 * open the menu.
 *
 * A package split into volumes holds a run of tile rows of the whole book; positions are
 * still the book's, so the indicator and the contents count the whole book, and the view
 * stays within the rows this volume holds.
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
    // Where the page's ink ends, in sheet pixels: the view stops there, not at the tile's end.
    public static final String HEIGHT_KEY = "Sheet-Height";
    // Which book the package holds; a saved position counts only for the same book.
    public static final String BOOK_KEY = "Sheet-Book";
    // A volume of a split book: its number, the count, its first row and its number of rows,
    // and the name the volumes' packages share (NAME for NAME-1.jar, NAME-2.jar ...).
    public static final String VOLUME_KEY = "Sheet-Volume";
    public static final String VOLUMES_KEY = "Sheet-Volumes";
    public static final String FIRST_ROW_KEY = "Sheet-First-Row";
    public static final String VOLUME_ROWS_KEY = "Sheet-Volume-Rows";
    public static final String PACKAGE_KEY = "Sheet-Package";
    // The jar entry holding the book's headings (written by the packing tool).
    public static final String CONTENTS_ENTRY = "/contents";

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
    public static final int CONTENTS = 11;
    public static final int HELP = 12;
    // Fire, and the soft keys: what they do depends on the screen (select, menu, back).
    public static final int SELECT = 13;
    public static final int SOFT_LEFT = 14;
    public static final int SOFT_RIGHT = 15;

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
        FIRST_TILE, PREVIOUS_TILE, UP, PAGE_UP, LEFT, CONTENTS, RIGHT, NEXT_TILE, DOWN, PAGE_DOWN
    };

    // Soft keys that phones deliver as key codes, left and right: -6/-7 (most makers, and
    // emulators), -21/-22 and 21/22 (Motorola), -202/-203 (LG), -1/-4 (Siemens, where they
    // are not arrows: the game action is asked first).
    private static final int[] LEFT_SOFT_KEYS = {-6, -21, 21, -202, -1};
    private static final int[] RIGHT_SOFT_KEYS = {-7, -22, 22, -203, -4};

    /** The keys as the help screen lists them: the keys, then what they do, in two columns. */
    public static final String[][] HELP_LINES = {
        {"2 8", "up, down"},
        {"4 6", "left, right"},
        {"3 9", "page up, down"},
        {"1 7", "previous, next tile"},
        {"0 #", "start, end"},
        {"5", "contents"},
        {"*", "this help"},
        {"soft keys", "menu"},
        {"drag", "scroll (touch)"},
        {"tap", "menu (touch)"},
    };
    public static final String HELP_FOOTER = "Any key: back";

    // A page keeps one eighth of the screen in view, so the reader does not lose the line.
    private static final int PAGE_OVERLAP_DIVISOR = 8;
    private static final int STEP_DIVISOR = 8;
    private static final int DEFAULT_DIGITS = 2;

    // Pixels kept free below a volume's last row for the note that names the next volume.
    private int endNote;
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
    private boolean helpShown;
    // The book's height without the blank below its last ink, and this volume's rows.
    private int inkHeight;
    private int firstRow;
    private int endRow;

    public Sheetmath(int rows, int columns, int tileWidth, int tileHeight) {
        this.rows = Math.max(1, rows);
        this.columns = Math.max(1, columns);
        this.tileWidth = Math.max(1, tileWidth);
        this.tileHeight = Math.max(1, tileHeight);
        this.inkHeight = this.rows * this.tileHeight;
        this.endRow = this.rows;
        setView(this.tileWidth, this.tileHeight);
    }

    /**
     * Number keys win over game actions (many phones also map 2/4/6/8 to the arrows), and game
     * actions over soft-key codes (-1 and -4 are arrows on most phones). keyName is what the
     * phone calls the key, or null; a name with "soft" in it is a soft key on any phone.
     */
    public static int actionForKey(int keyCode, int gameAction, String keyName) {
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
            case GAME_FIRE: return SELECT;
            default: break;
        }
        if (contains(LEFT_SOFT_KEYS, keyCode)) {
            return SOFT_LEFT;
        }
        if (contains(RIGHT_SOFT_KEYS, keyCode)) {
            return SOFT_RIGHT;
        }
        if (keyName != null && keyName.toLowerCase().indexOf("soft") >= 0) {
            String name = keyName.toLowerCase();
            return name.indexOf('1') >= 0 || name.indexOf("left") >= 0 ? SOFT_LEFT : SOFT_RIGHT;
        }
        return NONE;
    }

    private static boolean contains(int[] codes, int code) {
        for (int i = 0; i < codes.length; i++) {
            if (codes[i] == code) {
                return true;
            }
        }
        return false;
    }

    /** The book ends at height (below its last ink) rather than at the last tile's bottom. */
    public void setInkHeight(int height) {
        inkHeight = height <= 0 ? rows * tileHeight : Math.min(height, rows * tileHeight);
        setView(viewWidth, viewHeight);
    }

    /** This package holds the rows first .. first + count - 1 of the book. */
    public void setVolume(int first, int count) {
        firstRow = clamp(first, rows - 1);
        endRow = firstRow + clamp(count, rows - firstRow);
        if (endRow == firstRow) {
            endRow = firstRow + 1;
        }
        setView(viewWidth, viewHeight);
    }

    /** Room below a volume's last row (not the book's) for the note naming the next volume. */
    public void setEndNote(int height) {
        endNote = Math.max(0, height);
        setView(viewWidth, viewHeight);
    }

    public void setDigits(int digits) {
        this.digits = Math.max(1, digits);
    }

    public void setView(int width, int height) {
        viewWidth = Math.max(1, width);
        viewHeight = Math.max(1, height);
        x = clamp(wantedX, maxX());
        y = clampY(wantedY);
    }

    /** Puts the view back where an earlier run left it, as far as this screen allows. */
    public void restore(int savedX, int savedY) {
        wantedX = savedX;
        wantedY = savedY;
        x = clamp(savedX, maxX());
        y = clampY(savedY);
    }

    /** Shows the sheet from y down (a heading of the contents); false when y is outside this volume. */
    public boolean jumpTo(int sheetY) {
        if (!holds(sheetY)) {
            return false;
        }
        moveTo(0, sheetY);
        return true;
    }

    /** Whether the sheet's line y is in this volume's rows. */
    public boolean holds(int sheetY) {
        return sheetY >= firstRow * tileHeight && sheetY < endRow * tileHeight;
    }

    /** True when the view stands at the end of a volume that another one follows. */
    public boolean atVolumeEnd() {
        return endRow < rows && y == maxY();
    }

    /** Where this volume's last row ends on the screen. */
    public int volumeEndOnScreen() {
        return rangeBottom() - y;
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
            case PAGE_DOWN:
            case SELECT: return moveTo(x, y + page());
            case PREVIOUS_TILE: return previousTile();
            case NEXT_TILE: return goToTile(tileIndex() + 1);
            case FIRST_TILE: return goToTile(firstRow * columns);
            case LAST_TILE: return moveTo((columns - 1) * tileWidth, rangeBottom());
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

    // The tiles the screen overlaps and this package holds: only these are drawn and kept in memory.
    public int firstVisibleRow() { return Math.max(firstRow, Math.min(endRow - 1, y / tileHeight)); }
    public int lastVisibleRow() { return Math.min(endRow - 1, (y + viewHeight - 1) / tileHeight); }
    public int firstVisibleColumn() { return Math.min(columns - 1, x / tileWidth); }
    public int lastVisibleColumn() { return Math.min(columns - 1, (x + viewWidth - 1) / tileWidth); }

    public boolean isVisible(int row, int column) {
        return row >= firstVisibleRow() && row <= lastVisibleRow()
            && column >= firstVisibleColumn() && column <= lastVisibleColumn();
    }

    /** Where a tile's top-left corner lands on the screen. */
    public int screenX(int column) { return column * tileWidth - x; }
    public int screenY(int row) { return row * tileHeight - y; }

    /**
     * How far into the whole book the view is, as "45%  12 / 261": the percentage of the way
     * from the book's first screen to its last, and the tile under the middle of the screen
     * counted from 1 in reading order.
     */
    public String positionText() {
        return percent() + "%  " + (tileUnderMiddle() + 1) + " / " + (rows * columns);
    }

    /** 0 on the book's first screen, 100 on its last. */
    public int percent() {
        int last = Math.max(0, inkHeight - viewHeight);
        return last == 0 ? 100 : (int) ((long) Math.min(y, last) * 100 / last);
    }

    /** The tile under the middle of the screen, from 0 in reading order; saving follows it. */
    public int tileUnderMiddle() {
        // On the book's last screen the reader is at its last tile, however short its ink.
        int row = y >= inkHeight - viewHeight ? rows - 1 : Math.min(rows - 1, (y + viewHeight / 2) / tileHeight);
        int column = Math.min(columns - 1, (x + viewWidth / 2) / tileWidth);
        return row * columns + column;
    }

    /** Top and length of the position bar on a screen of the view's height, for the whole book. */
    public int barTop() {
        return (int) ((long) y * viewHeight / inkHeight);
    }

    public int barLength() {
        return Math.max(2, (int) ((long) viewHeight * viewHeight / inkHeight));
    }

    public int x() { return x; }
    public int y() { return y; }
    public int rows() { return rows; }
    public int columns() { return columns; }
    public int tileWidth() { return tileWidth; }
    public int tileHeight() { return tileHeight; }
    public int inkHeight() { return inkHeight; }
    public int viewHeight() { return viewHeight; }
    public boolean helpShown() { return helpShown; }

    /** Scrolls by a pointer drag of dy pixels (the page follows the finger); true when it moved. */
    public boolean drag(int dx, int dy) {
        return moveTo(x - dx, y - dy);
    }

    private int tileIndex() {
        return firstVisibleRow() * columns + firstVisibleColumn();
    }

    /** Back to the top of the current tile first, then on to the tile before it. */
    private boolean previousTile() {
        int index = tileIndex();
        int row = index / columns;
        int column = index % columns;
        if (x != clamp(column * tileWidth, maxX()) || y != clampY(row * tileHeight)) {
            return goToTile(index);
        }
        return goToTile(index - 1);
    }

    private boolean goToTile(int index) {
        if (index < firstRow * columns || index >= endRow * columns) {
            return false;
        }
        return moveTo((index % columns) * tileWidth, (index / columns) * tileHeight);
    }

    private boolean moveTo(int newX, int newY) {
        newX = clamp(newX, maxX());
        newY = clampY(newY);
        boolean moved = newX != x || newY != y;
        x = newX;
        y = newY;
        wantedX = newX;
        wantedY = newY;
        return moved;
    }

    private int sheetWidth() { return columns * tileWidth; }
    private int maxX() { return Math.max(0, sheetWidth() - viewWidth); }
    // The volume's rows, ending at the book's ink, with room for the note after a volume's end.
    private int rangeTop() { return firstRow * tileHeight; }
    private int rangeBottom() { return endRow < rows ? endRow * tileHeight : inkHeight; }
    private int maxY() { return Math.max(rangeTop(), rangeBottom() + (endRow < rows ? endNote : 0) - viewHeight); }
    private int clampY(int value) { return Math.max(rangeTop(), Math.min(maxY(), value)); }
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
