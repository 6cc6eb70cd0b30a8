package qmx;

/**
 * A list the reader picks from with the keys or a tap: the menu and the contents. It knows
 * which entry is chosen and which entries fit on the screen, not how they are drawn.
 */
final class Sheetlist {
    private final String[] entries;
    private final int[] indents;
    private int selected;
    private int top;
    private int shown = 1;

    Sheetlist(String[] entries, int[] indents) {
        this.entries = entries;
        this.indents = indents;
    }

    int size() { return entries.length; }
    String entry(int index) { return entries[index]; }
    int indent(int index) { return indents == null ? 0 : indents[index]; }
    int selected() { return selected; }
    int top() { return top; }

    /** How many entries the screen has room for; the chosen one stays among them. */
    void setShown(int lines) {
        shown = Math.max(1, lines);
        follow();
    }

    int shown() { return shown; }

    void select(int index) {
        selected = Math.max(0, Math.min(entries.length - 1, index));
        follow();
    }

    /** Moves the choice by delta entries, stopping at either end; true when it moved. */
    boolean move(int delta) {
        int before = selected;
        select(selected + delta);
        return selected != before;
    }

    /** The entry on the given line of the shown part, or -1 for a line without one. */
    int entryOnLine(int line) {
        int index = top + line;
        return line >= 0 && line < shown && index < entries.length ? index : -1;
    }

    private void follow() {
        if (selected < top) {
            top = selected;
        } else if (selected >= top + shown) {
            top = selected - shown + 1;
        }
        top = Math.max(0, Math.min(top, Math.max(0, entries.length - shown)));
    }
}
