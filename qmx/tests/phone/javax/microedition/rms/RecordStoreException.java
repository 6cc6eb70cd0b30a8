package javax.microedition.rms;

public class RecordStoreException extends Exception {
    private static final long serialVersionUID = 1L;

    public RecordStoreException(String message) {
        super(message);
    }
}
