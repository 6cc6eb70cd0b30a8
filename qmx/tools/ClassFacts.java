package qmx;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

/**
 * What a CLDC verifier cares about in a class file: its version, whether every method that
 * branches or catches carries the StackMap attribute that replaces on-device verification,
 * and whether anything needs floating point, which CLDC 1.0 phones do not have.
 */
final class ClassFacts {
    int major;
    int branchingMethods;
    final List<String> methodsLackingStackMap = new ArrayList<>();
    /** Where floating point shows up: constants, signatures, instructions. Empty for CLDC 1.0. */
    final List<String> floatingPoint = new ArrayList<>();

    private static final int UTF8 = 1;
    private static final int LONG = 5;
    private static final int DOUBLE = 6;
    private static final int TABLESWITCH = 0xaa;
    private static final int LOOKUPSWITCH = 0xab;
    private static final int WIDE = 0xc4;
    private static final int IINC = 0x84;
    private static final int FLOAT = 4;
    private static final int NAME_AND_TYPE = 12;
    private static final int NEWARRAY = 0xbc;
    private static final int T_FLOAT = 6;
    private static final int T_DOUBLE = 7;
    // Every float and double instruction: constants, loads, stores, arithmetic, conversions,
    // comparisons, returns.
    private static final int[][] FLOAT_OPCODE_RANGES = {
        {0x0b, 0x0f}, {0x17, 0x18}, {0x22, 0x29}, {0x30, 0x31}, {0x38, 0x39}, {0x43, 0x4a},
        {0x51, 0x52}, {0x62, 0x63}, {0x66, 0x67}, {0x6a, 0x6b}, {0x6e, 0x6f}, {0x72, 0x73},
        {0x76, 0x77}, {0x86, 0x87}, {0x89, 0x90}, {0x95, 0x98}, {0xae, 0xaf}
    };

    private String[] utf8;

    static ClassFacts read(byte[] bytes) throws IOException {
        ClassFacts facts = new ClassFacts();
        facts.parse(new DataInputStream(new ByteArrayInputStream(bytes)));
        return facts;
    }

    private void parse(DataInputStream in) throws IOException {
        in.readInt();
        in.readUnsignedShort();
        major = in.readUnsignedShort();
        readConstantPool(in);
        in.skipBytes(6);
        in.skipBytes(2 * in.readUnsignedShort());
        int fields = in.readUnsignedShort();
        for (int i = 0; i < fields; i++) {
            in.skipBytes(2);
            String name = utf8[in.readUnsignedShort()];
            noteFloatingSignature("field " + name, utf8[in.readUnsignedShort()]);
            skipAttributes(in);
        }
        int methods = in.readUnsignedShort();
        for (int i = 0; i < methods; i++) {
            in.skipBytes(2);
            String name = utf8[in.readUnsignedShort()] + utf8[in.readUnsignedShort()];
            noteFloatingSignature("method " + name, name.substring(name.indexOf('(')));
            readMethodAttributes(in, name);
        }
    }

    private void noteFloatingSignature(String where, String descriptor) {
        if (signatureUsesFloatingPoint(descriptor)) {
            floatingPoint.add(where);
        }
    }

    /** F and D are the floating types of a descriptor; inside L...; they are class-name letters. */
    static boolean signatureUsesFloatingPoint(String descriptor) {
        for (int i = 0; i < descriptor.length(); i++) {
            char c = descriptor.charAt(i);
            if (c == 'L') {
                i = descriptor.indexOf(';', i);
                if (i < 0) {
                    return false;
                }
            } else if (c == 'F' || c == 'D') {
                return true;
            }
        }
        return false;
    }

    private void readConstantPool(DataInputStream in) throws IOException {
        int count = in.readUnsignedShort();
        utf8 = new String[count];
        List<Integer> memberTypes = new ArrayList<>();
        for (int i = 1; i < count; i++) {
            int tag = in.readUnsignedByte();
            if (tag == FLOAT || tag == DOUBLE) {
                floatingPoint.add("a " + (tag == FLOAT ? "float" : "double") + " constant");
            }
            if (tag == UTF8) {
                utf8[i] = in.readUTF();
            } else if (tag == LONG || tag == DOUBLE) {
                in.skipBytes(8);
                i++;
            } else if (tag == NAME_AND_TYPE) {
                in.skipBytes(2);
                memberTypes.add(in.readUnsignedShort());
            } else {
                in.skipBytes(constantSize(tag));
            }
        }
        // Calls and field accesses name their types here, also those of other classes.
        for (int type : memberTypes) {
            noteFloatingSignature("a member of type " + utf8[type], utf8[type]);
        }
    }

    private static int constantSize(int tag) throws IOException {
        switch (tag) {
            case 7: case 8: case 16: case 19: case 20: return 2;
            case 15: return 3;
            case 3: case 4: case 9: case 10: case 11: case 12: case 17: case 18: return 4;
            default: throw new IOException("unknown constant tag " + tag);
        }
    }

    private void readMethodAttributes(DataInputStream in, String method) throws IOException {
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            String name = utf8[in.readUnsignedShort()];
            int length = in.readInt();
            if (!name.equals("Code")) {
                in.skipBytes(length);
                continue;
            }
            in.skipBytes(4);
            byte[] code = new byte[in.readInt()];
            in.readFully(code);
            int handlers = in.readUnsignedShort();
            in.skipBytes(8 * handlers);
            boolean hasStackMap = false;
            int codeAttributes = in.readUnsignedShort();
            for (int a = 0; a < codeAttributes; a++) {
                hasStackMap |= utf8[in.readUnsignedShort()].equals("StackMap");
                in.skipBytes(in.readInt());
            }
            String floatingOp = floatingInstruction(code);
            if (floatingOp != null) {
                floatingPoint.add(method + ": " + floatingOp);
            }
            if (handlers > 0 || branches(code)) {
                branchingMethods++;
                if (!hasStackMap) {
                    methodsLackingStackMap.add(method);
                }
            }
        }
    }

    private static void skipAttributes(DataInputStream in) throws IOException {
        int count = in.readUnsignedShort();
        for (int i = 0; i < count; i++) {
            in.skipBytes(2);
            in.skipBytes(in.readInt());
        }
    }

    private static boolean branches(byte[] code) {
        for (int pc = 0; pc < code.length; pc += length(code, pc)) {
            int op = code[pc] & 0xFF;
            boolean jump = (op >= 0x99 && op <= 0xa8) || op == TABLESWITCH || op == LOOKUPSWITCH
                || op == 0xc6 || op == 0xc7 || op == 0xc8 || op == 0xc9;
            if (jump) {
                return true;
            }
        }
        return false;
    }

    private static String floatingInstruction(byte[] code) {
        for (int pc = 0; pc < code.length; pc += length(code, pc)) {
            int op = code[pc] & 0xFF;
            if (op == NEWARRAY && (code[pc + 1] == T_FLOAT || code[pc + 1] == T_DOUBLE)) {
                return "a floating-point array at " + pc;
            }
            for (int[] range : FLOAT_OPCODE_RANGES) {
                if (op >= range[0] && op <= range[1]) {
                    return "floating-point instruction 0x" + Integer.toHexString(op) + " at " + pc;
                }
            }
        }
        return null;
    }

    /** Instruction lengths by opcode, as the class file format defines them. */
    private static int length(byte[] code, int pc) {
        int op = code[pc] & 0xFF;
        if (op == TABLESWITCH || op == LOOKUPSWITCH) {
            int base = (pc + 4) & ~3;
            if (op == TABLESWITCH) {
                int low = readInt(code, base + 4);
                int high = readInt(code, base + 8);
                return base - pc + 12 + 4 * (high - low + 1);
            }
            return base - pc + 8 + 8 * readInt(code, base + 4);
        }
        if (op == WIDE) {
            return (code[pc + 1] & 0xFF) == IINC ? 6 : 4;
        }
        if (op == 0x10 || op == 0x12 || (op >= 0x15 && op <= 0x19) || (op >= 0x36 && op <= 0x3a)
            || op == 0xa9 || op == 0xbc) {
            return 2;
        }
        if (op == 0x11 || op == 0x13 || op == 0x14 || op == IINC || (op >= 0x99 && op <= 0xa8)
            || (op >= 0xb2 && op <= 0xb8) || op == 0xbb || op == 0xbd || op == 0xc0 || op == 0xc1
            || op == 0xc6 || op == 0xc7) {
            return 3;
        }
        if (op == 0xc5) {
            return 4;
        }
        if (op == 0xb9 || op == 0xba || op == 0xc8 || op == 0xc9) {
            return 5;
        }
        return 1;
    }

    private static int readInt(byte[] b, int at) {
        return ((b[at] & 0xFF) << 24) | ((b[at + 1] & 0xFF) << 16) | ((b[at + 2] & 0xFF) << 8) | (b[at + 3] & 0xFF);
    }
}
