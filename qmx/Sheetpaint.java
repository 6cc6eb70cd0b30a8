package qmx;

import java.io.IOException;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Draws the part of the sheet the screen covers, from the two or four tiles it overlaps, and
 * the viewer's other screens: the help, the menu, the contents and short notes.
 * Only the visible tiles' pictures are held: the sheet may be far larger than the heap.
 */
final class Sheetpaint extends Canvas implements Runnable {
    private static final int BACKGROUND = 0xFFFFFF;
    private static final int INK = 0x000000;
    private static final int PANEL = 0xFFFFE0;
    private static final int BAR = 0x808080;
    private static final int CHOSEN = 0x2F4F7F;
    private static final int CHOSEN_INK = 0xFFFFFF;
    private static final int ELSEWHERE = 0x707070;
    private static final int BAR_WIDTH = 3;
    private static final int MARGIN = 2;
    // A press that moves less than this is a tap, not a drag.
    private static final int TAP_SLOP = 6;
    private static final int NOTE_LINES = 2;

    static final int READING = 0;
    static final int MENU = 1;
    static final int CONTENTS = 2;
    static final int NOTE = 3;

    static final String[] MENU_ENTRIES = {"Contents", "Help", "Exit"};
    private static final int MENU_CONTENTS = 0;
    private static final int MENU_HELP = 1;
    private static final int MENU_EXIT = 2;
    static final String NO_HEADINGS = "No headings";

    // How long the position shows after a move; the tests make it last until they end it.
    long momentMillis = 1500;

    private final Sheetview view;
    private final Sheetmath math;
    private final String prefix;
    private final Sheetlist menu = new Sheetlist(MENU_ENTRIES, null);
    private Sheetlist contents = new Sheetlist(new String[] {NO_HEADINGS}, null);
    private int[] headingY = new int[0];
    private int[] headingVolume = new int[0];
    private int volume = 1;
    private int volumes = 1;
    private String packageName = "";
    private int screen = READING;
    private String[] note = new String[0];
    // Loaded tiles by reading-order index; slots are reused as the screen moves on.
    private int[] heldIndex = new int[0];
    private Image[] heldImage = new Image[0];
    private String problem;
    // The position panel shows until hideAt; one thread at a time waits for that moment.
    private boolean positionShown = true;
    private long hideAt;
    private boolean waiting;
    private int savedTile = -1;
    private int pressX;
    private int pressY;
    private int lastX;
    private int lastY;
    private boolean dragging;

    Sheetpaint(Sheetview view, Sheetmath math, String prefix) {
        this.view = view;
        this.math = math;
        this.prefix = prefix;
        // The soft-key bar would hide the bottom rows of every screen.
        setFullScreenMode(true);
        math.setEndNote(NOTE_LINES * lineHeight() + 2 * MARGIN);
    }

    /** The book's headings; volumeOf[i] is the volume whose rows hold heading i. */
    void setContents(String[] texts, int[] levels, int[] y, int[] volumeOf) {
        if (texts.length == 0) {
            return;
        }
        int[] indents = new int[levels.length];
        for (int i = 0; i < levels.length; i++) {
            indents[i] = Math.max(0, Math.min(4, levels[i] - 1));
        }
        contents = new Sheetlist(texts, indents);
        headingY = y;
        headingVolume = volumeOf;
    }

    /** This package is volume number of count, packed as packageName + "-" + number. */
    void setVolume(int number, int count, String packageName) {
        volume = number;
        volumes = Math.max(number, count);
        this.packageName = packageName;
    }

    int screen() { return screen; }
    boolean positionShown() { return positionShown; }
    String[] note() { return note; }
    Sheetlist list() { return screen == CONTENTS ? contents : menu; }

    /** The moment after a move is over: the position panel goes, the page shows whole. */
    void momentOver() {
        synchronized (this) {
            positionShown = false;
        }
        repaint();
    }

    /** Shows the position, and hides it again a moment after the last move. */
    void showPosition() {
        synchronized (this) {
            positionShown = true;
            hideAt = System.currentTimeMillis() + momentMillis;
            if (waiting) {
                notifyAll();
                return;
            }
            waiting = true;
        }
        try {
            new Thread(this).start();
        } catch (OutOfMemoryError noThread) {
            // Without a thread of its own the position stays on screen.
            synchronized (this) {
                waiting = false;
            }
        }
    }

    /** The waiting thread: waits until the moment after the last move is over. */
    public void run() {
        synchronized (this) {
            while (true) {
                long wait = hideAt - System.currentTimeMillis();
                if (wait <= 0) {
                    waiting = false;
                    positionShown = false;
                    break;
                }
                try {
                    wait(wait);
                } catch (InterruptedException e) {
                    // Look at the clock again.
                }
            }
        }
        repaint();
    }

    protected void paint(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        math.setView(width, height);
        if (savedTile < 0) {
            // The tile the reader starts on: the first save comes when it changes.
            savedTile = math.tileUnderMiddle();
        }
        g.setColor(BACKGROUND);
        g.fillRect(0, 0, width, height);
        g.setFont(Font.getDefaultFont());
        if (math.helpShown()) {
            drawHelp(g, width);
        } else if (screen == MENU || screen == CONTENTS) {
            drawList(g, width, height);
        } else {
            drawSheet(g, width, height);
            if (screen == NOTE) {
                drawPanel(g, wrapAll(note, width - 2 * MARGIN - BAR_WIDTH), width, 0);
            }
        }
    }

    private void drawSheet(Graphics g, int width, int height) {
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
        int end = math.volumeEndOnScreen();
        if (volume < volumes && end < height) {
            // Below the last row of a volume the page is empty: the note has it to itself.
            g.setColor(INK);
            g.drawString("End of volume " + volume + " of " + volumes + ".", MARGIN, end + MARGIN,
                         Graphics.TOP | Graphics.LEFT);
            g.drawString("Go on with " + volumeName(volume + 1) + ".", MARGIN, end + MARGIN + lineHeight(),
                         Graphics.TOP | Graphics.LEFT);
        }
        boolean showPosition;
        synchronized (this) {
            showPosition = positionShown;
        }
        if (showPosition) {
            g.setColor(BAR);
            g.fillRect(width - BAR_WIDTH, math.barTop(), BAR_WIDTH, math.barLength());
            drawPanel(g, new String[] {math.positionText()}, width, Math.max(0, height - lineHeight() - 2 * MARGIN));
        }
        if (problem != null) {
            drawPanel(g, wrap(problem, Font.getDefaultFont(), width - 2 * MARGIN), width, 0);
        }
    }

    private String volumeName(int number) {
        return packageName + "-" + number;
    }

    /** The keys in one column and what they do in another, so the columns line up in any font. */
    private void drawHelp(Graphics g, int width) {
        Font font = Font.getDefaultFont();
        int keysWidth = 0;
        for (int i = 0; i < Sheetmath.HELP_LINES.length; i++) {
            keysWidth = Math.max(keysWidth, font.stringWidth(Sheetmath.HELP_LINES[i][0]));
        }
        int second = MARGIN + keysWidth + font.stringWidth("  ");
        g.setColor(INK);
        int y = MARGIN;
        for (int i = 0; i < Sheetmath.HELP_LINES.length; i++) {
            g.drawString(Sheetmath.HELP_LINES[i][0], MARGIN, y, Graphics.TOP | Graphics.LEFT);
            g.drawString(Sheetmath.HELP_LINES[i][1], second, y, Graphics.TOP | Graphics.LEFT);
            y += font.getHeight();
        }
        g.drawString(Sheetmath.HELP_FOOTER, MARGIN, y + font.getHeight(), Graphics.TOP | Graphics.LEFT);
    }

    /** A title line, then as many entries as fit; the chosen one on a dark bar. */
    private void drawList(Graphics g, int width, int height) {
        Sheetlist list = fitList();
        int line = lineHeight();
        g.setColor(INK);
        String title = screen == MENU ? "Menu" : "Contents  " + math.positionText();
        g.drawString(title, MARGIN, 0, Graphics.TOP | Graphics.LEFT);
        g.fillRect(0, line - 1, width, 1);
        Font font = Font.getDefaultFont();
        for (int i = 0; i < list.shown(); i++) {
            int index = list.entryOnLine(i);
            if (index < 0) {
                break;
            }
            int top = line + i * line;
            boolean chosen = index == list.selected();
            if (chosen) {
                g.setColor(CHOSEN);
                g.fillRect(0, top, width, line);
            }
            String where = "";
            if (screen == CONTENTS && index < headingVolume.length && headingVolume[index] > 0
                    && headingVolume[index] != volume) {
                where = "vol. " + headingVolume[index];
            }
            int left = MARGIN + list.indent(index) * font.stringWidth("  ");
            int room = width - left - MARGIN - (where.length() == 0 ? 0 : font.stringWidth(where) + MARGIN);
            g.setColor(chosen ? CHOSEN_INK : INK);
            g.drawString(fitted(list.entry(index), font, room), left, top + 1, Graphics.TOP | Graphics.LEFT);
            if (where.length() > 0) {
                g.setColor(chosen ? CHOSEN_INK : ELSEWHERE);
                g.drawString(where, width - MARGIN - font.stringWidth(where), top + 1, Graphics.TOP | Graphics.LEFT);
            }
        }
    }

    protected void keyPressed(int keyCode) {
        act(Sheetmath.actionForKey(keyCode, gameActionOf(keyCode), keyNameOf(keyCode)));
    }

    /** A held key goes on scrolling; it does not open and close the menu over and over. */
    protected void keyRepeated(int keyCode) {
        int action = Sheetmath.actionForKey(keyCode, gameActionOf(keyCode), keyNameOf(keyCode));
        if (action >= Sheetmath.UP && action <= Sheetmath.PAGE_DOWN) {
            act(action);
        }
    }

    protected void sizeChanged(int width, int height) {
        math.setView(width, height);
        savedTile = math.tileUnderMiddle();
        repaint();
    }

    /** The phone takes the screen away (a call, another application): keep the place. */
    protected void hideNotify() {
        view.savePosition();
    }

    protected void pointerPressed(int x, int y) {
        pressX = x;
        pressY = y;
        lastX = x;
        lastY = y;
        dragging = false;
    }

    protected void pointerDragged(int x, int y) {
        dragging |= Math.abs(x - pressX) + Math.abs(y - pressY) > TAP_SLOP;
        if (dragging && screen == READING && !math.helpShown() && math.drag(x - lastX, y - lastY)) {
            moved();
        }
        lastX = x;
        lastY = y;
    }

    protected void pointerReleased(int x, int y) {
        if (!dragging) {
            tap(y);
        }
        dragging = false;
    }

    /** A tap opens the menu while reading, picks the entry under it in a list, closes anything else. */
    private void tap(int y) {
        if (math.helpShown()) {
            math.apply(Sheetmath.NONE);
        } else if (screen == READING) {
            openMenu();
        } else if (screen == NOTE) {
            screen = READING;
        } else {
            int index = list().entryOnLine(y / lineHeight() - 1);
            if (index >= 0) {
                list().select(index);
                choose();
            } else {
                screen = READING;
            }
        }
        repaint();
    }

    /** One key's action on whichever screen shows. */
    void act(int action) {
        if (math.helpShown()) {
            math.apply(action);
        } else if (screen == NOTE) {
            screen = READING;
        } else if (screen == MENU || screen == CONTENTS) {
            actOnList(action);
        } else if (action == Sheetmath.SOFT_LEFT || action == Sheetmath.SOFT_RIGHT) {
            openMenu();
        } else if (action == Sheetmath.CONTENTS) {
            openContents();
        } else if (action == Sheetmath.HELP) {
            math.apply(action);
        } else {
            if (math.apply(action)) {
                moved();
            }
            return;
        }
        repaint();
    }

    private void actOnList(int action) {
        Sheetlist list = list();
        switch (action) {
            case Sheetmath.UP: list.move(-1); break;
            case Sheetmath.DOWN: list.move(1); break;
            case Sheetmath.LEFT:
            case Sheetmath.PAGE_UP: list.move(-list.shown()); break;
            case Sheetmath.RIGHT:
            case Sheetmath.PAGE_DOWN: list.move(list.shown()); break;
            case Sheetmath.SELECT:
            case Sheetmath.CONTENTS:
            case Sheetmath.SOFT_LEFT: choose(); break;
            case Sheetmath.SOFT_RIGHT:
            case Sheetmath.HELP:
            case Sheetmath.FIRST_TILE:
            case Sheetmath.LAST_TILE: screen = READING; break;
            default: break;
        }
    }

    void openMenu() {
        menu.select(0);
        screen = MENU;
        fitList();
        repaint();
    }

    /** The list on screen, told how many entries fit below its title line. */
    private Sheetlist fitList() {
        Sheetlist list = list();
        list.setShown((getHeight() - lineHeight()) / lineHeight());
        return list;
    }

    /** The contents open at the heading the reader has passed last. */
    void openContents() {
        int here = 0;
        for (int i = 0; i < headingY.length; i++) {
            if (headingY[i] <= math.y() + math.viewHeight() / 2) {
                here = i;
            }
        }
        screen = CONTENTS;
        fitList();
        contents.select(here);
        repaint();
    }

    void openHelp() {
        screen = READING;
        math.apply(Sheetmath.HELP);
        repaint();
    }

    private void choose() {
        Sheetlist list = list();
        int index = list.selected();
        if (screen == MENU) {
            if (index == MENU_CONTENTS) {
                openContents();
            } else if (index == MENU_HELP) {
                openHelp();
            } else if (index == MENU_EXIT) {
                view.exit();
            }
            return;
        }
        screen = READING;
        if (index >= headingY.length) {
            return;
        }
        if (math.jumpTo(headingY[index])) {
            moved();
            return;
        }
        int other = index < headingVolume.length ? headingVolume[index] : 0;
        note = new String[] {
            list.entry(index),
            other > 0 ? "is in volume " + other + " of " + volumes + ":" : "is in another volume.",
            other > 0 ? "open " + volumeName(other) + "." : ""
        };
        screen = NOTE;
    }

    /** After the view moved: the position shows for a moment, and a new tile is saved at once. */
    private void moved() {
        showPosition();
        int tile = math.tileUnderMiddle();
        if (savedTile < 0) {
            savedTile = tile;
        } else if (tile != savedTile) {
            savedTile = tile;
            view.savePosition();
        }
        repaint();
    }

    private int gameActionOf(int keyCode) {
        try {
            return getGameAction(keyCode);
        } catch (IllegalArgumentException notAKey) {
            return 0;
        }
    }

    private String keyNameOf(int keyCode) {
        try {
            return getKeyName(keyCode);
        } catch (IllegalArgumentException notAKey) {
            return null;
        }
    }

    private static int lineHeight() {
        return Font.getDefaultFont().getHeight();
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

    /** A few lines of text on a light panel at the right edge, from top downwards. */
    private void drawPanel(Graphics g, String[] lines, int width, int top) {
        Font font = Font.getDefaultFont();
        int lineHeight = font.getHeight();
        int textWidth = 0;
        for (int i = 0; i < lines.length; i++) {
            textWidth = Math.max(textWidth, font.stringWidth(lines[i]));
        }
        int panelWidth = Math.min(width, textWidth + 2 * MARGIN);
        int left = Math.max(0, width - panelWidth - BAR_WIDTH);
        g.setColor(PANEL);
        g.fillRect(left, top, panelWidth, lines.length * lineHeight + 2 * MARGIN);
        g.setColor(INK);
        for (int i = 0; i < lines.length; i++) {
            g.drawString(lines[i], left + MARGIN, top + MARGIN + i * lineHeight, Graphics.TOP | Graphics.LEFT);
        }
    }

    /** The text cut short with "..." when it is wider than width. */
    static String fitted(String text, Font font, int width) {
        if (font.stringWidth(text) <= width) {
            return text;
        }
        int end = text.length();
        while (end > 0 && font.stringWidth(text.substring(0, end) + "...") > width) {
            end--;
        }
        return text.substring(0, end) + "...";
    }

    /** Each of the lines wrapped to width, one after the other. */
    private static String[] wrapAll(String[] lines, int width) {
        String[][] parts = new String[lines.length][];
        int count = 0;
        for (int i = 0; i < lines.length; i++) {
            parts[i] = wrap(lines[i], Font.getDefaultFont(), width);
            count += parts[i].length;
        }
        String[] all = new String[count];
        int at = 0;
        for (int i = 0; i < parts.length; i++) {
            System.arraycopy(parts[i], 0, all, at, parts[i].length);
            at += parts[i].length;
        }
        return all;
    }

    /**
     * The text broken into lines no wider than width: at blanks where it can, inside a word
     * (a long file name) where it must.
     */
    static String[] wrap(String text, Font font, int width) {
        String[] lines = new String[text.length() + 1];
        int count = 0;
        int start = 0;
        while (start < text.length()) {
            while (start < text.length() && text.charAt(start) == ' ') {
                start++;
            }
            if (start == text.length()) {
                break;
            }
            int end = start + 1;
            int blank = -1;
            while (end < text.length() && font.stringWidth(text.substring(start, end + 1)) <= width) {
                end++;
                if (text.charAt(end - 1) == ' ') {
                    blank = end - 1;
                }
            }
            if (end < text.length() && text.charAt(end) != ' ' && blank > start) {
                end = blank;
            }
            lines[count++] = text.substring(start, end).trim();
            start = end;
        }
        String[] result = new String[count];
        System.arraycopy(lines, 0, result, 0, count);
        return result;
    }
}
