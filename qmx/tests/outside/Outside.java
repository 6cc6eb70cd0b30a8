package qmx;

/** Calls a phone does not have; compiling this against the API stubs must fail. */
final class Outside {
    String describe(int rows) {
        return String.format("%d rows", new Object[] {new Integer(rows)});
    }
}
