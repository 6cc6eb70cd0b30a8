package qmx;

/** The smallest test harness that does the job: counts checks and ends with the plain summary line. */
final class Check {
    private int passed;
    private int failed;

    void that(boolean condition, String what) {
        if (condition) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    void equal(Object expected, Object actual, String what) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        that(same, what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    /** Prints the summary and exits with a status CTest understands. */
    void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
