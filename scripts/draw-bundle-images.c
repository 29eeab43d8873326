/* Draws the channel screens' own pictures into resources/QZSDK.bundle (run from the top of the
 * tree after changing a drawing; the PNGs are kept in the tree, so builds do not need this):
 *   cc scripts/draw-bundle-images.c $(pkg-config --cflags --libs cairo) -lm -o /tmp/draw && /tmp/draw
 * Every picture is drawn at twice its size in points ("@2x"). */
#include <cairo.h>
#include <math.h>
#include <stdio.h>

#define OUT "resources/QZSDK.bundle/"

typedef void (*Draw)(cairo_t *cr, double s);

static void rounded(cairo_t *cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

static void rgb(cairo_t *cr, unsigned hex) {
  cairo_set_source_rgb(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0);
}

/* A thin chevron pointing left, the back button of every base screen. */
static void navBack(cairo_t *cr, double s) {
  rgb(cr, 0x333333);
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * 0.62, s * 0.18);
  cairo_line_to(cr, s * 0.3, s * 0.5);
  cairo_line_to(cr, s * 0.62, s * 0.82);
  cairo_stroke(cr);
}

/* A head and shoulders: the account-name row of the registration form. */
static void newUser(cairo_t *cr, double s) {
  rgb(cr, 0x8a8a8a);
  cairo_arc(cr, s * 0.5, s * 0.34, s * 0.18, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.14, s * 0.9);
  cairo_curve_to(cr, s * 0.14, s * 0.6, s * 0.86, s * 0.6, s * 0.86, s * 0.9);
  cairo_close_path(cr);
  cairo_fill(cr);
}

/* A handset outline with its button: the phone-number row of the registration form. */
static void newPhone(cairo_t *cr, double s) {
  rgb(cr, 0x8a8a8a);
  cairo_set_line_width(cr, s * 0.07);
  rounded(cr, s * 0.28, s * 0.08, s * 0.44, s * 0.84, s * 0.08);
  cairo_stroke(cr);
  cairo_arc(cr, s * 0.5, s * 0.8, s * 0.045, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.43, s * 0.17);
  cairo_line_to(cr, s * 0.57, s * 0.17);
  cairo_stroke(cr);
}

/* An orange coin with a currency mark: beside the pay centre's title. */
static void payTitle(cairo_t *cr, double s) {
  rgb(cr, 0xff8a00);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.46, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.08);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, s * 0.33, s * 0.26);
  cairo_line_to(cr, s * 0.5, s * 0.48);
  cairo_line_to(cr, s * 0.67, s * 0.26);
  cairo_move_to(cr, s * 0.5, s * 0.48);
  cairo_line_to(cr, s * 0.5, s * 0.76);
  cairo_move_to(cr, s * 0.35, s * 0.52);
  cairo_line_to(cr, s * 0.65, s * 0.52);
  cairo_move_to(cr, s * 0.35, s * 0.64);
  cairo_line_to(cr, s * 0.65, s * 0.64);
  cairo_stroke(cr);
}

/* A chat bubble with three dots on green: the WeChat rows. */
static void payWx(cairo_t *cr, double s) {
  rgb(cr, 0x22b14c);
  rounded(cr, 0, 0, s, s, s * 0.2);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  rounded(cr, s * 0.16, s * 0.22, s * 0.68, s * 0.46, s * 0.12);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.3, s * 0.64);
  cairo_line_to(cr, s * 0.26, s * 0.8);
  cairo_line_to(cr, s * 0.46, s * 0.66);
  cairo_close_path(cr);
  cairo_fill(cr);
  rgb(cr, 0x22b14c);
  for (int i = 0; i < 3; ++i) cairo_arc(cr, s * (0.34 + 0.16 * i), s * 0.45, s * 0.045, 0, 2 * M_PI), cairo_fill(cr);
}

/* A wallet on blue: the Alipay rows. */
static void payAlipay(cairo_t *cr, double s) {
  rgb(cr, 0x1e88e5);
  rounded(cr, 0, 0, s, s, s * 0.2);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  rounded(cr, s * 0.16, s * 0.26, s * 0.68, s * 0.5, s * 0.08);
  cairo_fill(cr);
  rgb(cr, 0x1e88e5);
  rounded(cr, s * 0.56, s * 0.42, s * 0.28, s * 0.18, s * 0.05);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_arc(cr, s * 0.65, s * 0.51, s * 0.04, 0, 2 * M_PI);
  cairo_fill(cr);
}

/* A gold coin with an inner ring: the platform-coin row. */
static void payPtb(cairo_t *cr, double s) {
  rgb(cr, 0xf5b400);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.47, 0, 2 * M_PI);
  cairo_fill(cr);
  rgb(cr, 0xffe08a);
  cairo_set_line_width(cr, s * 0.06);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.33, 0, 2 * M_PI);
  cairo_stroke(cr);
  rgb(cr, 0xc98a00);
  cairo_rectangle(cr, s * 0.44, s * 0.3, s * 0.12, s * 0.4);
  cairo_fill(cr);
}

/* A ticket with notched sides: the voucher row. */
static void payDjq(cairo_t *cr, double s) {
  rgb(cr, 0xff5a36);
  rounded(cr, s * 0.04, s * 0.18, s * 0.92, s * 0.64, s * 0.1);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, s * 0.04, s * 0.5, s * 0.1, 0, 2 * M_PI);
  cairo_arc(cr, s * 0.96, s * 0.5, s * 0.1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.04);
  double dashes[] = {s * 0.06, s * 0.05};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, s * 0.68, s * 0.24);
  cairo_line_to(cr, s * 0.68, s * 0.76);
  cairo_stroke(cr);
  cairo_set_dash(cr, NULL, 0, 0);
  cairo_set_line_width(cr, s * 0.07);
  cairo_move_to(cr, s * 0.22, s * 0.42);
  cairo_line_to(cr, s * 0.54, s * 0.42);
  cairo_move_to(cr, s * 0.22, s * 0.58);
  cairo_line_to(cr, s * 0.46, s * 0.58);
  cairo_stroke(cr);
}

/* The mark of the chosen pay way: a white tick on blue. */
static void paySelected(cairo_t *cr, double s) {
  rgb(cr, 0x1677ff);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.46, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * 0.28, s * 0.52);
  cairo_line_to(cr, s * 0.44, s * 0.68);
  cairo_line_to(cr, s * 0.72, s * 0.36);
  cairo_stroke(cr);
}

/* The mark of a pay way not chosen: an empty grey ring. */
static void payUnselected(cairo_t *cr, double s) {
  rgb(cr, 0xc8c8c8);
  cairo_set_line_width(cr, s * 0.07);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.42, 0, 2 * M_PI);
  cairo_stroke(cr);
}

/* A hairline: stretched under the voucher tabs. */
static void line(cairo_t *cr, double s) {
  rgb(cr, 0xcccccc);
  cairo_paint(cr);
  (void)s;
}

/* A round stamp with a word in it, tilted like an ink stamp: the state of a voucher. */
static void stamp(cairo_t *cr, double s, unsigned colour, const char *word) {
  cairo_translate(cr, s / 2, s / 2);
  cairo_rotate(cr, -M_PI / 9);
  rgb(cr, colour);
  cairo_set_line_width(cr, s * 0.05);
  cairo_arc(cr, 0, 0, s * 0.44, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_set_line_width(cr, s * 0.02);
  cairo_arc(cr, 0, 0, s * 0.36, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, s * 0.22);
  cairo_text_extents_t e;
  cairo_text_extents(cr, word, &e);
  cairo_move_to(cr, -e.width / 2 - e.x_bearing, -e.height / 2 - e.y_bearing);
  cairo_show_text(cr, word);
}
static void couponEnd(cairo_t *cr, double s) { stamp(cr, s, 0x9b9b9b, "已过期"); }
static void couponUnused(cairo_t *cr, double s) { stamp(cr, s, 0xff7f00, "未使用"); }
static void couponUsed(cairo_t *cr, double s) { stamp(cr, s, 0x4a90e2, "已使用"); }
static void couponLocked(cairo_t *cr, double s) { stamp(cr, s, 0xd0021b, "已冻结"); }

/* A small rounded tile with a letter: the platform marks of a trade listing. */
static void mark(cairo_t *cr, double s, unsigned colour, const char *letter) {
  rgb(cr, colour);
  rounded(cr, 0, 0, s, s, s * 0.2);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, s * 0.7);
  cairo_text_extents_t e;
  cairo_text_extents(cr, letter, &e);
  cairo_move_to(cr, s / 2 - e.width / 2 - e.x_bearing, s / 2 - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, letter);
}
static void tradeAndroid(cairo_t *cr, double s) { mark(cr, s, 0x7cb342, "A"); }
static void tradeIos(cairo_t *cr, double s) { mark(cr, s, 0x555555, "i"); }

/* Two arrows trading places: the head row of the trade listings. */
static void tradeHead(cairo_t *cr, double s) {
  rgb(cr, 0xff7f00);
  cairo_arc(cr, s / 2, s / 2, s * 0.48, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.07);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * 0.25, s * 0.4);
  cairo_line_to(cr, s * 0.75, s * 0.4);
  cairo_line_to(cr, s * 0.62, s * 0.28);
  cairo_move_to(cr, s * 0.75, s * 0.6);
  cairo_line_to(cr, s * 0.25, s * 0.6);
  cairo_line_to(cr, s * 0.38, s * 0.72);
  cairo_stroke(cr);
}

/* The floating ball when its icon cannot be loaded: a grey ball with a white ring around a
 * white stop square. */
static void helpBtnStop(cairo_t *cr, double s) {
  rgb(cr, 0x999999);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.48, 0, 2 * M_PI);
  cairo_fill(cr);
  rgb(cr, 0xffffff);
  cairo_set_line_width(cr, s * 0.066);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.25, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_rectangle(cr, s * 0.4, s * 0.4, s * 0.2, s * 0.2);
  cairo_fill(cr);
}

/* The assistant panel's pictures. Tab icons come in the tab bar's grey and, for the chosen
 * tab, the channel's orange; tint is the colour of the one being drawn. */
static unsigned tint = 0x999999;

/* A house: the home tab. */
static void tabHome(cairo_t *cr, double s) {
  rgb(cr, tint);
  cairo_set_line_width(cr, s * 0.08);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * 0.12, s * 0.48);
  cairo_line_to(cr, s * 0.5, s * 0.14);
  cairo_line_to(cr, s * 0.88, s * 0.48);
  cairo_stroke(cr);
  rounded(cr, s * 0.24, s * 0.44, s * 0.52, s * 0.42, s * 0.05);
  cairo_stroke(cr);
}

/* A stack of three server racks: the server list tab. */
static void tabServer(cairo_t *cr, double s) {
  rgb(cr, tint);
  cairo_set_line_width(cr, s * 0.07);
  for (int i = 0; i < 3; ++i) {
    rounded(cr, s * 0.16, s * (0.14 + 0.25 * i), s * 0.68, s * 0.2, s * 0.04);
    cairo_stroke(cr);
    cairo_arc(cr, s * 0.3, s * (0.24 + 0.25 * i), s * 0.035, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

/* A wrapped gift: the welfare tab. */
static void tabGift(cairo_t *cr, double s) {
  rgb(cr, tint);
  cairo_set_line_width(cr, s * 0.07);
  cairo_rectangle(cr, s * 0.16, s * 0.34, s * 0.68, s * 0.18);
  cairo_stroke(cr);
  cairo_rectangle(cr, s * 0.22, s * 0.52, s * 0.56, s * 0.34);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.5, s * 0.34);
  cairo_line_to(cr, s * 0.5, s * 0.86);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.5, s * 0.34);
  cairo_curve_to(cr, s * 0.3, s * 0.08, s * 0.16, s * 0.3, s * 0.5, s * 0.34);
  cairo_move_to(cr, s * 0.5, s * 0.34);
  cairo_curve_to(cr, s * 0.7, s * 0.08, s * 0.84, s * 0.3, s * 0.5, s * 0.34);
  cairo_stroke(cr);
}

/* Two arrows passing each other: the trade tab. */
static void tabTrade(cairo_t *cr, double s) {
  rgb(cr, tint);
  cairo_set_line_width(cr, s * 0.08);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * 0.16, s * 0.36);
  cairo_line_to(cr, s * 0.84, s * 0.36);
  cairo_line_to(cr, s * 0.66, s * 0.2);
  cairo_move_to(cr, s * 0.84, s * 0.64);
  cairo_line_to(cr, s * 0.16, s * 0.64);
  cairo_line_to(cr, s * 0.34, s * 0.8);
  cairo_stroke(cr);
}

/* A headset: the customer-service tab. */
static void tabService(cairo_t *cr, double s) {
  rgb(cr, tint);
  cairo_set_line_width(cr, s * 0.08);
  cairo_arc(cr, s * 0.5, s * 0.52, s * 0.32, M_PI, 2 * M_PI);
  cairo_stroke(cr);
  rounded(cr, s * 0.12, s * 0.48, s * 0.16, s * 0.3, s * 0.05);
  cairo_fill(cr);
  rounded(cr, s * 0.72, s * 0.48, s * 0.16, s * 0.3, s * 0.05);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.8, s * 0.78);
  cairo_curve_to(cr, s * 0.8, s * 0.9, s * 0.66, s * 0.9, s * 0.56, s * 0.9);
  cairo_stroke(cr);
}

static Draw tabs[5] = {tabHome, tabServer, tabGift, tabTrade, tabService};

/* The red dot of a tab with news. */
static void redDot(cairo_t *cr, double s) {
  cairo_set_source_rgb(cr, 239 / 255.0, 86 / 255.0, 81 / 255.0);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.5, 0, 2 * M_PI);
  cairo_fill(cr);
}

/* The player's avatar until (or when not) loaded: a white head on a pale orange ground. */
static void userIcon(cairo_t *cr, double s) {
  rgb(cr, 0xffd9b3);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.5, 0, 2 * M_PI);
  cairo_fill(cr);
  rgb(cr, 0xffffff);
  cairo_arc(cr, s * 0.5, s * 0.4, s * 0.17, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.2, s * 0.86);
  cairo_curve_to(cr, s * 0.2, s * 0.56, s * 0.8, s * 0.56, s * 0.8, s * 0.86);
  cairo_close_path(cr);
  cairo_fill(cr);
}

static void chevron(cairo_t *cr, double s, double x0, double y0, double x1, double y1, double x2, double y2) {
  rgb(cr, 0x999999);
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, s * x0, s * y0);
  cairo_line_to(cr, s * x1, s * y1);
  cairo_line_to(cr, s * x2, s * y2);
  cairo_stroke(cr);
}
static void chevronDown(cairo_t *cr, double s) { chevron(cr, s, 0.2, 0.36, 0.5, 0.64, 0.8, 0.36); }
static void chevronUp(cairo_t *cr, double s) { chevron(cr, s, 0.2, 0.64, 0.5, 0.36, 0.8, 0.64); }
static void chevronRight(cairo_t *cr, double s) { chevron(cr, s, 0.36, 0.2, 0.64, 0.5, 0.36, 0.8); }

/* The home page's four round buttons, each on a ground of its own colour. */
static void roundGround(cairo_t *cr, double s, unsigned ground) {
  rgb(cr, ground);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.48, 0, 2 * M_PI);
  cairo_fill(cr);
  rgb(cr, 0xffffff);
  cairo_set_line_width(cr, s * 0.06);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}
static void homeStore(cairo_t *cr, double s) {
  roundGround(cr, s, 0xffa940);
  cairo_rectangle(cr, s * 0.28, s * 0.42, s * 0.44, s * 0.3);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.24, s * 0.42);
  cairo_line_to(cr, s * 0.32, s * 0.28);
  cairo_line_to(cr, s * 0.68, s * 0.28);
  cairo_line_to(cr, s * 0.76, s * 0.42);
  cairo_stroke(cr);
}
static void homeFanli(cairo_t *cr, double s) {
  roundGround(cr, s, 0xef5651);
  cairo_move_to(cr, s * 0.34, s * 0.28);
  cairo_line_to(cr, s * 0.5, s * 0.46);
  cairo_line_to(cr, s * 0.66, s * 0.28);
  cairo_move_to(cr, s * 0.5, s * 0.46);
  cairo_line_to(cr, s * 0.5, s * 0.74);
  cairo_move_to(cr, s * 0.36, s * 0.52);
  cairo_line_to(cr, s * 0.64, s * 0.52);
  cairo_move_to(cr, s * 0.36, s * 0.62);
  cairo_line_to(cr, s * 0.64, s * 0.62);
  cairo_stroke(cr);
}
static void homeCoin(cairo_t *cr, double s) {
  roundGround(cr, s, 0xf5c518);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.24, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_arc(cr, s * 0.5, s * 0.5, s * 0.1, 0, 2 * M_PI);
  cairo_fill(cr);
}
static void homeUser(cairo_t *cr, double s) {
  roundGround(cr, s, 0x5ab9fd);
  cairo_arc(cr, s * 0.5, s * 0.4, s * 0.11, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, s * 0.3, s * 0.74);
  cairo_curve_to(cr, s * 0.3, s * 0.54, s * 0.7, s * 0.54, s * 0.7, s * 0.74);
  cairo_close_path(cr);
  cairo_fill(cr);
}

/* Title marks of the agreement and forgotten-password pages: a page with lines, a key. */
static void userProtocol(cairo_t *cr, double s) {
  rgb(cr, 0xff7f00);
  cairo_set_line_width(cr, s * 0.08);
  rounded(cr, s * 0.2, s * 0.1, s * 0.6, s * 0.8, s * 0.06);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, s * 0.32, s * (0.32 + 0.17 * i));
    cairo_line_to(cr, s * 0.68, s * (0.32 + 0.17 * i));
  }
  cairo_stroke(cr);
}
static void forgetPwd(cairo_t *cr, double s) {
  rgb(cr, 0xff7f00);
  cairo_set_line_width(cr, s * 0.08);
  cairo_arc(cr, s * 0.32, s * 0.5, s * 0.18, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.5, s * 0.5);
  cairo_line_to(cr, s * 0.9, s * 0.5);
  cairo_move_to(cr, s * 0.78, s * 0.5);
  cairo_line_to(cr, s * 0.78, s * 0.66);
  cairo_move_to(cr, s * 0.66, s * 0.5);
  cairo_line_to(cr, s * 0.66, s * 0.62);
  cairo_stroke(cr);
}

static int draw(const char *name, int points, Draw body) {
  const int px = points * 2;
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px, px);
  cairo_t *cr = cairo_create(surface);
  body(cr, px);
  cairo_destroy(cr);
  char path[256];
  snprintf(path, sizeof path, OUT "%s@2x.png", name);
  cairo_status_t status = cairo_surface_write_to_png(surface, path);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    fprintf(stderr, "%s: %s\n", path, cairo_status_to_string(status));
    return 1;
  }
  printf("%s\n", path);
  return 0;
}

int main(void) {
  int failed = 0;
  failed |= draw("QZ_nav_back", 22, navBack);
  failed |= draw("qelt_new_user", 20, newUser);
  failed |= draw("qelt_new_phone", 20, newPhone);
  failed |= draw("qelt_pay_titleIcon", 20, payTitle);
  failed |= draw("qelt_pay_wx", 30, payWx);
  failed |= draw("qelt_pay_alipay", 30, payAlipay);
  failed |= draw("qelt_pay_ptb", 30, payPtb);
  failed |= draw("qelt_pay_djq", 30, payDjq);
  failed |= draw("qelt_pay_selected", 20, paySelected);
  failed |= draw("qelt_pay_unselected", 20, payUnselected);
  failed |= draw("QZ_line", 2, line);
  failed |= draw("QZ_suCouponState_end", 60, couponEnd);
  failed |= draw("QZ_suCouponState_0", 60, couponUnused);
  failed |= draw("QZ_suCouponState_1", 60, couponUsed);
  failed |= draw("QZ_suCouponState_2", 60, couponLocked);
  failed |= draw("QZ_trade_android", 16, tradeAndroid);
  failed |= draw("QZ_trade_ios", 16, tradeIos);
  failed |= draw("QZ_trade_head", 40, tradeHead);
  failed |= draw("QZ_HelpBtn_StopIcon", 60, helpBtnStop);
  for (int i = 0; i < 5; ++i) {
    char name[32];
    tint = 0x999999;
    snprintf(name, sizeof name, "QZ_su_tab_%d", i);
    failed |= draw(name, 22, tabs[i]);
    tint = 0xff7f00;
    snprintf(name, sizeof name, "QZ_su_tab_%d_on", i);
    failed |= draw(name, 22, tabs[i]);
  }
  failed |= draw("QZ_su_red", 8, redDot);
  failed |= draw("QZ_Helper_UserIcon", 56, userIcon);
  failed |= draw("QZ_su_down", 12, chevronDown);
  failed |= draw("QZ_su_up", 12, chevronUp);
  failed |= draw("QZ_su_more", 12, chevronRight);
  failed |= draw("QZ_su_store", 36, homeStore);
  failed |= draw("QZ_su_fanli", 36, homeFanli);
  failed |= draw("QZ_su_coin", 36, homeCoin);
  failed |= draw("QZ_su_user", 36, homeUser);
  failed |= draw("QZ_User_Protocol", 20, userProtocol);
  failed |= draw("QZ_ForgetPwd_Icon", 20, forgetPwd);
  return failed;
}
