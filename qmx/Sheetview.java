package qmx;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;

/**
 * The phone application: reads the sheet's layout that the packing tool wrote into the
 * descriptor and the book's headings from the jar, and keeps the reading position in a
 * record store between runs, for the book it was saved in.
 */
public final class Sheetview extends MIDlet implements CommandListener {
    private static final String POSITION_STORE = "position";
    private static final int POSITION_RECORD = 1;
    private static final int POSITION_BYTES = 8;
    // More headings than this would not be read on a phone's screen anyway.
    private static final int MOST_HEADINGS = 4000;

    // Phones that keep the soft keys for commands show these in their own menu.
    private final Command contents = new Command("Contents", Command.SCREEN, 1);
    private final Command help = new Command("Help", Command.HELP, 2);
    private final Command exit = new Command("Exit", Command.EXIT, 3);
    private Sheetmath math;
    private Sheetpaint canvas;
    private String book = "";

    public Sheetview() {
    }

    protected void startApp() {
        if (canvas == null) {
            math = new Sheetmath(number(Sheetmath.ROWS_KEY, 1), number(Sheetmath.COLUMNS_KEY, 1),
                                 number(Sheetmath.TILE_WIDTH_KEY, 1), number(Sheetmath.TILE_HEIGHT_KEY, 1));
            math.setDigits(number(Sheetmath.DIGITS_KEY, 2));
            math.setInkHeight(number(Sheetmath.HEIGHT_KEY, math.rows() * math.tileHeight()));
            math.setVolume(number(Sheetmath.FIRST_ROW_KEY, 0), number(Sheetmath.VOLUME_ROWS_KEY, math.rows()));
            book = text(Sheetmath.BOOK_KEY);
            canvas = new Sheetpaint(this, math, text(Sheetmath.PREFIX_KEY));
            canvas.setVolume(number(Sheetmath.VOLUME_KEY, 1), number(Sheetmath.VOLUMES_KEY, 1),
                             text(Sheetmath.PACKAGE_KEY));
            readContents();
            canvas.addCommand(contents);
            canvas.addCommand(help);
            canvas.addCommand(exit);
            canvas.setCommandListener(this);
            // The screen's size is known once the canvas is shown; restore clamps again then.
            math.setView(canvas.getWidth(), canvas.getHeight());
            restorePosition();
            canvas.showPosition();
        }
        Display.getDisplay(this).setCurrent(canvas);
    }

    protected void pauseApp() {
        savePosition();
    }

    protected void destroyApp(boolean unconditional) {
        savePosition();
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            exit();
        } else if (c == contents) {
            canvas.openContents();
        } else if (c == help) {
            canvas.openHelp();
        }
    }

    void exit() {
        destroyApp(true);
        notifyDestroyed();
    }

    /** A missing or damaged attribute takes the fallback, which still shows the first tile. */
    private int number(String key, int fallback) {
        String value = getAppProperty(key);
        if (value == null) {
            return fallback;
        }
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private String text(String key) {
        String value = getAppProperty(key);
        return value == null ? "" : value.trim();
    }

    /**
     * The headings as the packing tool wrote them: a count, then for each its level (a byte),
     * its line on the sheet, the volume holding that line (a short) and its text. A package
     * without them, or with a damaged list, has a contents screen that says so.
     */
    private void readContents() {
        InputStream stream = getClass().getResourceAsStream(Sheetmath.CONTENTS_ENTRY);
        if (stream == null) {
            return;
        }
        DataInputStream in = new DataInputStream(stream);
        try {
            int count = in.readInt();
            if (count < 0 || count > MOST_HEADINGS) {
                return;
            }
            String[] texts = new String[count];
            int[] levels = new int[count];
            int[] y = new int[count];
            int[] volumes = new int[count];
            for (int i = 0; i < count; i++) {
                levels[i] = in.readUnsignedByte();
                y[i] = in.readInt();
                volumes[i] = in.readUnsignedShort();
                texts[i] = in.readUTF();
            }
            canvas.setContents(texts, levels, y, volumes);
        } catch (IOException damaged) {
            // No contents rather than half of them.
        } finally {
            try {
                in.close();
            } catch (IOException ignored) {
                // Nothing was written.
            }
        }
    }

    /** Only a position saved for this very book counts: a re-exported book starts at the top. */
    private void restorePosition() {
        try {
            RecordStore store = RecordStore.openRecordStore(POSITION_STORE, false);
            try {
                byte[] record = store.getRecord(POSITION_RECORD);
                if (record != null && sameBook(record)) {
                    math.restore(readInt(record, 0), readInt(record, 4));
                }
            } finally {
                store.closeRecordStore();
            }
        } catch (RecordStoreException none) {
            // First run, or the store was removed: start at the top.
        }
    }

    private boolean sameBook(byte[] record) {
        byte[] id = book.getBytes();
        if (record.length != POSITION_BYTES + id.length) {
            return false;
        }
        for (int i = 0; i < id.length; i++) {
            if (record[POSITION_BYTES + i] != id[i]) {
                return false;
            }
        }
        return true;
    }

    /** A full or failing store only loses the position; reading goes on. */
    void savePosition() {
        if (math == null) {
            return;
        }
        byte[] id = book.getBytes();
        byte[] record = new byte[POSITION_BYTES + id.length];
        writeInt(record, 0, math.x());
        writeInt(record, 4, math.y());
        System.arraycopy(id, 0, record, POSITION_BYTES, id.length);
        try {
            RecordStore store = RecordStore.openRecordStore(POSITION_STORE, true);
            try {
                if (store.getNumRecords() == 0) {
                    store.addRecord(record, 0, record.length);
                } else {
                    store.setRecord(POSITION_RECORD, record, 0, record.length);
                }
            } finally {
                store.closeRecordStore();
            }
        } catch (RecordStoreException e) {
            // Nothing else to do on a phone without storage room.
        }
    }

    private static int readInt(byte[] b, int at) {
        return ((b[at] & 0xFF) << 24) | ((b[at + 1] & 0xFF) << 16) | ((b[at + 2] & 0xFF) << 8) | (b[at + 3] & 0xFF);
    }

    private static void writeInt(byte[] b, int at, int value) {
        b[at] = (byte) (value >>> 24);
        b[at + 1] = (byte) (value >>> 16);
        b[at + 2] = (byte) (value >>> 8);
        b[at + 3] = (byte) value;
    }
}
