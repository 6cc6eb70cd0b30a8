package qmx;

/** Floating point compiles against any stubs; the integer-only check must still refuse it. */
final class Floating {
    int half(int value) {
        float f = value;
        return (int) (f / 2);
    }
}
