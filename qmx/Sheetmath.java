package qmx;

/**
 * Where the phone's screen stands on the sheet of tiles, and what each key does to it.
 * It knows nothing of the screen itself, so the viewer's behaviour can be exercised
 * without a phone; it is compiled for CLDC 1.1 like the viewer that packs it.
 *
 * Keys: 2/4/6/8 and the arrows scroll within a tile and continue into the neighbouring
 * tile at its edge; 3 and 9 (and fire) page up and down by almost a screen; 1 and 7 go
 * to the previous and next tile in reading order; 0 returns to the first tile.
 */
public final class Sheetmath {
    // Descriptor attributes in which the packing tool tells the viewer where the tiles are.
    public static final String PREFIX_KEY = "Sheet-Prefix";
    public static final String ROWS_KEY = "Sheet-Rows";
    public static final String COLUMNS_KEY = "Sheet-Columns";
    public static final String TILE_WIDTH_KEY = "Sheet-Tile-Width";
    public static final String TILE_HEIGHT_KEY = "Sheet-Tile-Height";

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

    // The key codes and game actions that MIDP fixes for every phone.
    private static final int KEY_NUM0 = 48;
    private static final int GAME_UP = 1;
    private static final int GAME_LEFT = 2;
    private static final int GAME_RIGHT = 5;
    private static final int GAME_DOWN = 6;
    private static final int GAME_FIRE = 8;

    private static final int[] NUMBER_KEY_ACTIONS = {
        FIRST_TILE, PREVIOUS_TILE, UP, PAGE_UP, LEFT, NONE, RIGHT, NEXT_TILE, DOWN, PAGE_DOWN
    };

    // A page keeps one eighth of the screen in view, so the reader does not lose the line.
    private static final int PAGE_OVERLAP_DIVISOR = 8;
    private static final int STEP_DIVISOR = 8;

    private final int rows;
    private final int columns;
    private final int tileWidth;
    private final int tileHeight;
    private int viewWidth;
    private int viewHeight;
    private int row;
    private int column;
    private int x;
    private int y;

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
        switch (gameAction) {
            case GAME_UP: return UP;
            case GAME_DOWN: return DOWN;
            case GAME_LEFT: return LEFT;
            case GAME_RIGHT: return RIGHT;
            case GAME_FIRE: return PAGE_DOWN;
            default: return NONE;
        }
    }

    public void setView(int width, int height) {
        viewWidth = Math.max(1, width);
        viewHeight = Math.max(1, height);
        x = Math.min(x, maxX());
        y = Math.min(y, maxY());
    }

    /** Applies one action; true when another tile must be shown. */
    public boolean apply(int action) {
        switch (action) {
            case UP: return scrollUp(step(viewHeight));
            case DOWN: return scrollDown(step(viewHeight));
            case LEFT: return scrollLeft(step(viewWidth));
            case RIGHT: return scrollRight(step(viewWidth));
            case PAGE_UP: return scrollUp(page());
            case PAGE_DOWN: return scrollDown(page());
            case PREVIOUS_TILE: return moveInReadingOrder(-1);
            case NEXT_TILE: return moveInReadingOrder(1);
            case FIRST_TILE: return moveTo(0, 0, 0, 0);
            default: return false;
        }
    }

    /**
     * The picture name the packing tool gave this tile: prefix, row, column. Both numbers take
     * two digits while the sheet has at most 99 rows and 99 columns, else as many as the larger
     * count has, so that every tile has its own name.
     */
    public String tileName(String prefix) {
        int digits = tileNumberDigits(rows, columns);
        return prefix + padded(row + 1, digits) + padded(column + 1, digits) + ".png";
    }

    public static int tileNumberDigits(int rows, int columns) {
        int largest = Math.max(rows, columns);
        return largest <= 99 ? 2 : String.valueOf(largest).length();
    }

    public static String padded(int value, int digits) {
        StringBuffer text = new StringBuffer(String.valueOf(value));
        while (text.length() < digits) {
            text.insert(0, '0');
        }
        return text.toString();
    }

    public int row() { return row; }
    public int column() { return column; }
    public int x() { return x; }
    public int y() { return y; }
    public int rows() { return rows; }
    public int columns() { return columns; }

    private boolean scrollDown(int amount) {
        if (y < maxY()) {
            y = Math.min(maxY(), y + amount);
            return false;
        }
        return row + 1 < rows && moveTo(row + 1, column, x, 0);
    }

    private boolean scrollUp(int amount) {
        if (y > 0) {
            y = Math.max(0, y - amount);
            return false;
        }
        return row > 0 && moveTo(row - 1, column, x, maxY());
    }

    private boolean scrollRight(int amount) {
        if (x < maxX()) {
            x = Math.min(maxX(), x + amount);
            return false;
        }
        return column + 1 < columns && moveTo(row, column + 1, 0, y);
    }

    private boolean scrollLeft(int amount) {
        if (x > 0) {
            x = Math.max(0, x - amount);
            return false;
        }
        return column > 0 && moveTo(row, column - 1, maxX(), y);
    }

    private boolean moveInReadingOrder(int delta) {
        int index = row * columns + column + delta;
        if (index < 0 || index >= rows * columns) {
            return false;
        }
        return moveTo(index / columns, index % columns, 0, 0);
    }

    private boolean moveTo(int newRow, int newColumn, int newX, int newY) {
        boolean changed = newRow != row || newColumn != column;
        row = newRow;
        column = newColumn;
        x = newX;
        y = newY;
        return changed;
    }

    private int maxX() { return Math.max(0, tileWidth - viewWidth); }
    private int maxY() { return Math.max(0, tileHeight - viewHeight); }
    private int page() { return Math.max(1, viewHeight - viewHeight / PAGE_OVERLAP_DIVISOR); }

    private static int step(int viewSize) {
        return Math.max(1, viewSize / STEP_DIVISOR);
    }
}
