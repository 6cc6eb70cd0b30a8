package javax.microedition.rms;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** Desktop stand-in: record stores live in memory for as long as the test's "phone" does. */
public class RecordStore {
    public static final Map<String, RecordStore> STORES = new HashMap<>();
    private final List<byte[]> records = new ArrayList<>();

    private RecordStore() {
    }

    public static RecordStore openRecordStore(String name, boolean createIfNecessary) throws RecordStoreException {
        RecordStore store = STORES.get(name);
        if (store == null) {
            if (!createIfNecessary) {
                throw new RecordStoreException("no store " + name);
            }
            store = new RecordStore();
            STORES.put(name, store);
        }
        return store;
    }

    public void closeRecordStore() {
    }

    public int getNumRecords() {
        return records.size();
    }

    public int addRecord(byte[] data, int offset, int numBytes) {
        records.add(java.util.Arrays.copyOfRange(data, offset, offset + numBytes));
        return records.size();
    }

    public byte[] getRecord(int recordId) throws RecordStoreException {
        if (recordId < 1 || recordId > records.size()) {
            throw new RecordStoreException("no record " + recordId);
        }
        return records.get(recordId - 1).clone();
    }

    public void setRecord(int recordId, byte[] data, int offset, int numBytes) throws RecordStoreException {
        if (recordId < 1 || recordId > records.size()) {
            throw new RecordStoreException("no record " + recordId);
        }
        records.set(recordId - 1, java.util.Arrays.copyOfRange(data, offset, offset + numBytes));
    }
}
