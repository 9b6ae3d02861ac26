// Keyboard translation: GDK key events to Windows virtual-key codes, the
// modifier mask and 8-bit characters, as the game stores and compares them.
#include "gtk_keys.h"

namespace plat::gtkb {

namespace {

// Maps a GDK keyval to a Windows virtual-key code, or 0 when the key has none. Letters fold to
// upper case ('q' gives 81, as 'Q' does). Keypad digits count up from 96 (KP_5 gives 101) and
// function keys from 112 (F3 gives 114), which relies on those keyvals being consecutive in GDK.
int vkofkeyval(guint k) {
    if (k >= 'a' && k <= 'z') return static_cast<int>(k - 'a' + 'A');
    if (k >= 'A' && k <= 'Z') return static_cast<int>(k);
    if (k >= '0' && k <= '9') return static_cast<int>(k);
    if (k >= GDK_KEY_KP_0 && k <= GDK_KEY_KP_9) return 96 + static_cast<int>(k - GDK_KEY_KP_0);
    if (k >= GDK_KEY_F1 && k <= GDK_KEY_F24) return 112 + static_cast<int>(k - GDK_KEY_F1);
    switch (k) {
        case GDK_KEY_BackSpace: return 8;
        case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: case GDK_KEY_KP_Tab: return 9;
        case GDK_KEY_Clear: case GDK_KEY_KP_Begin: return 12;
        case GDK_KEY_Return: case GDK_KEY_KP_Enter: case GDK_KEY_ISO_Enter: return 13;
        case GDK_KEY_Pause: case GDK_KEY_Break: return 19;
        case GDK_KEY_Caps_Lock: return 20;
        case GDK_KEY_Escape: return 27;
        case GDK_KEY_space: case GDK_KEY_KP_Space: return 32;
        case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return 33;
        case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return 34;
        case GDK_KEY_End: case GDK_KEY_KP_End: return 35;
        case GDK_KEY_Home: case GDK_KEY_KP_Home: return 36;
        case GDK_KEY_Left: case GDK_KEY_KP_Left: return 37;
        case GDK_KEY_Up: case GDK_KEY_KP_Up: return 38;
        case GDK_KEY_Right: case GDK_KEY_KP_Right: return 39;
        case GDK_KEY_Down: case GDK_KEY_KP_Down: return 40;
        case GDK_KEY_Print: return 44;
        case GDK_KEY_Insert: case GDK_KEY_KP_Insert: return 45;
        case GDK_KEY_Delete: case GDK_KEY_KP_Delete: return 46;
        case GDK_KEY_Super_L: return 91;
        case GDK_KEY_Super_R: return 92;
        case GDK_KEY_Menu: return 93;
        case GDK_KEY_KP_Multiply: return 106;
        case GDK_KEY_KP_Add: return 107;
        case GDK_KEY_KP_Separator: return 108;
        case GDK_KEY_KP_Subtract: return 109;
        case GDK_KEY_KP_Decimal: return 110;
        case GDK_KEY_KP_Divide: return 111;
        case GDK_KEY_Num_Lock: return 144;
        case GDK_KEY_Scroll_Lock: return 145;
        case GDK_KEY_Shift_L: return 160;
        case GDK_KEY_Shift_R: return 161;
        case GDK_KEY_Control_L: return 162;
        case GDK_KEY_Control_R: return 163;
        case GDK_KEY_Alt_L: case GDK_KEY_Meta_L: return 164;
        case GDK_KEY_Alt_R: case GDK_KEY_Meta_R: case GDK_KEY_ISO_Level3_Shift: return 165;
        // Punctuation keys, named as on the layouts they come from.
        case GDK_KEY_semicolon: case GDK_KEY_udiaeresis: return 186;
        case GDK_KEY_plus: case GDK_KEY_equal: return 187;
        case GDK_KEY_comma: return 188;
        case GDK_KEY_minus: return 189;
        case GDK_KEY_period: return 190;
        case GDK_KEY_slash: case GDK_KEY_numbersign: return 191;
        case GDK_KEY_grave: case GDK_KEY_odiaeresis: return 192;
        case GDK_KEY_bracketleft: case GDK_KEY_ssharp: return 219;
        case GDK_KEY_backslash: case GDK_KEY_dead_circumflex: return 220;
        case GDK_KEY_bracketright: case GDK_KEY_dead_acute: return 221;
        case GDK_KEY_apostrophe: case GDK_KEY_adiaeresis: return 222;
        case GDK_KEY_less: return 226;
        default: return 0;
    }
}

// Asks the keymap which keyval this physical key gives in the given layout group with no modifiers
// but Num Lock. It returns 0 when GDK cannot translate the keycode, which keycode treats as no
// match.
guint basekeyval(const GdkEventKey* ev, int group) {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(ev->window));
    guint keyval = 0;
    // Only Num Lock is kept, so that Shift+1 is still the key "1" and the
    // keypad gives digits or cursor keys as its light says.
    if (!gdk_keymap_translate_keyboard_state(keymap, ev->hardware_keycode,
                                             static_cast<GdkModifierType>(ev->state & GDK_MOD2_MASK),
                                             group, &keyval, nullptr, nullptr, nullptr))
        return 0;
    return keyval;
}

}  // namespace

// Tries three keyvals in turn and stops at the first one with a code: the key's unmodified keyval
// in the event's group, then the event's own keyval, then its unmodified keyval in group 0. For
// example, if the first two are letters outside a-z, both map to 0, and the group-0 keyval 'q'
// still yields 81.
int keycode(const GdkEventKey* ev) {
    int vk = vkofkeyval(basekeyval(ev, ev->group));
    if (!vk) vk = vkofkeyval(ev->keyval);
    if (!vk && ev->group != 0) vk = vkofkeyval(basekeyval(ev, 0));
    return vk;
}

// Builds the game's modifier mask from a GDK state word. Super is set from either the Super or the
// Mod4 bit, and other bits are ignored.
int modsof(guint state) {
    int m = 0;
    if (state & GDK_SHIFT_MASK) m |= MOD_SHIFT;
    if (state & GDK_CONTROL_MASK) m |= MOD_CTRL;
    if (state & GDK_MOD1_MASK) m |= MOD_ALT;
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) m |= MOD_SUPER;
    return m;
}

// Gives the modifier bit that a modifier key itself stands for, and 0 for other keys. Code 165
// counts as Alt only when the keyval really is Alt_R or Meta_R, so a key mapped to
// ISO_Level3_Shift gives no bit.
int modbitofkey(const GdkEventKey* ev, int vk) {
    switch (vk) {
        case 160: case 161: return MOD_SHIFT;
        case 162: case 163: return MOD_CTRL;
        case 164: return MOD_ALT;
        case 165:  // right Alt, unless the layout makes it AltGr
            return (ev->keyval == GDK_KEY_Alt_R || ev->keyval == GDK_KEY_Meta_R) ? MOD_ALT : 0;
        case 91: case 92: return MOD_SUPER;
        default: return 0;
    }
}

// Returns the 8-bit character a key types, or 0 for none. Ctrl together with Alt is not caught by
// this test and goes on to the Ctrl rule below.
int keychar(const GdkEventKey* ev, int mods) {
    // Alt with a key is a system key: it types nothing.
    if ((mods & MOD_ALT) && !(mods & MOD_CTRL)) return 0;
    // These editing keys return their control codes here, before the test below would drop every
    // code under 32.
    switch (ev->keyval) {
        case GDK_KEY_BackSpace: return 8;
        case GDK_KEY_Tab: case GDK_KEY_ISO_Left_Tab: return 9;
        case GDK_KEY_Return: case GDK_KEY_KP_Enter: case GDK_KEY_ISO_Enter: return 13;
        case GDK_KEY_Escape: return 27;
        default: break;
    }
    gunichar u = gdk_keyval_to_unicode(ev->keyval);
    if (mods & MOD_CTRL) {
        // Ctrl with a letter types its control character, as on Windows.
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return static_cast<int>(u & 0x1F);
        return 0;
    }
    // gdk_keyval_to_unicode gives 0 for keyvals with no character, so those keys are dropped here
    // along with control codes and DEL.
    if (u < 32 || u == 127) return 0;
    return charofunicode(u);
}

}  // namespace plat::gtkb
