package qmx;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;

/**
 * The phone application: reads the sheet's layout that the packing tool wrote into the
 * descriptor, and keeps the reading position in a record store between runs.
 */
public final class Sheetview extends MIDlet implements CommandListener {
    private static final String POSITION_STORE = "position";
    private static final int POSITION_RECORD = 1;
    private static final int POSITION_BYTES = 8;

    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Sheetmath math;
    private Sheetpaint canvas;

    public Sheetview() {
    }

    protected void startApp() {
        if (canvas == null) {
            math = new Sheetmath(number(Sheetmath.ROWS_KEY, 1), number(Sheetmath.COLUMNS_KEY, 1),
                                 number(Sheetmath.TILE_WIDTH_KEY, 1), number(Sheetmath.TILE_HEIGHT_KEY, 1));
            math.setDigits(number(Sheetmath.DIGITS_KEY, 2));
            String prefix = getAppProperty(Sheetmath.PREFIX_KEY);
            canvas = new Sheetpaint(math, prefix == null ? "" : prefix);
            canvas.addCommand(exit);
            canvas.setCommandListener(this);
            // The screen's size is known once the canvas is shown; restore clamps again then.
            math.setView(canvas.getWidth(), canvas.getHeight());
            restorePosition();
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
            destroyApp(true);
            notifyDestroyed();
        }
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

    private void restorePosition() {
        try {
            RecordStore store = RecordStore.openRecordStore(POSITION_STORE, false);
            try {
                byte[] record = store.getRecord(POSITION_RECORD);
                if (record != null && record.length == POSITION_BYTES) {
                    math.restore(readInt(record, 0), readInt(record, 4));
                }
            } finally {
                store.closeRecordStore();
            }
        } catch (RecordStoreException none) {
            // First run, or the store was removed: start at the top.
        }
    }

    /** A full or failing store only loses the position; reading goes on. */
    private void savePosition() {
        if (math == null) {
            return;
        }
        byte[] record = new byte[POSITION_BYTES];
        writeInt(record, 0, math.x());
        writeInt(record, 4, math.y());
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
