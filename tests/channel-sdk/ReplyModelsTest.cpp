/*
 * Checks how each reply model's responseWithDic maps a server reply's short keys onto its fields.
 * One reader per model flattens the model into a map from field name to text, so a single table of
 * reply and expected map drives four parameterised tests: the full reply, replies with nothing to
 * read, the same reply with its digit texts sent as numbers, and the reply with every leaf made a
 * non-text. Further tables fix how one value becomes a field's text, how frz reads as a boolean
 * and what ReplyFields::isTextOne accepts. The last tests cover a notice's null content, how lists
 * are read, the base factory and that each call builds a new object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "channel-sdk/pay/AlipayInfo.h"
#include "channel-sdk/pay/DiscountPayWay.h"
#include "channel-sdk/api/GameDetail.h"
#include "channel-sdk/pay/GetMyDiscountResult.h"
#include "channel-sdk/pay/GetMyPtbResult.h"
#include "channel-sdk/api/GetNotice.h"
#include "channel-sdk/api/HelpQQAndTel.h"
#include "channel-sdk/api/LoginOut.h"
#include "channel-sdk/api/LoginResult.h"
#include "channel-sdk/pay/NotifyServer.h"
#include "channel-sdk/pay/OrderRecords.h"
#include "channel-sdk/pay/PayWay.h"
#include "channel-sdk/pay/PtbPay.h"
#include "channel-sdk/api/QZBaseResponse.h"
#include "channel-sdk/pay/QuickPay.h"
#include "channel-sdk/api/RegisterResult.h"
#include "channel-sdk/api/ReplyFields.h"
#include "channel-sdk/pay/WeiXinInfo.h"
#include "channel-sdk/api/rzResult.h"
#include "support/TestSupport.h"

namespace {

using foundation::Value;

// Every field of a model as text, so one table can hold all models: booleans read "true" or
// "false", a list gives its size under "<name>.count" and its elements' fields under
// "<name>[i].<field>".
using Fields = std::map<std::string, std::string>;

// Every model derives from QZBaseResponse, so code and mesage head every map and are compared in
// every case.
Fields baseFields(const QZBaseResponse& r) { return {{"code", r.code()}, {"mesage", r.mesage()}}; }

// Booleans are written as "true" or "false" so that emptied and the non-text test can recognise
// them by value.
std::string boolText(bool b) { return b ? "true" : "false"; }

Fields readLogin(const Value& dic) {
  auto r = LoginResult::responseWithDic(dic);
  Fields f = baseFields(*r);
  // map::insert leaves a key that is already present alone; none of the names here clash with code
  // or mesage, so no field is hidden.
  f.insert({{"userName", r->userName()}, {"urserPwd", r->urserPwd()}, {"sign", r->sign()},
            {"sinceTime", r->sinceTime()}, {"rz", r->rz()}, {"isCancel", r->isCancel()},
            {"sid", r->sid()}, {"isck", r->isck()}, {"isMustRZ", boolText(r->isMustRZ())},
            {"rzStatus", r->rzStatus()}, {"lmitTime", r->lmitTime()}});
  return f;
}

Fields readRegister(const Value& dic) {
  auto r = RegisterResult::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"userName", r->userName()}, {"userPwd", r->userPwd()}, {"sign", r->sign()},
            {"sinceTime", r->sinceTime()}});
  return f;
}

Fields readRz(const Value& dic) {
  auto r = rzResult::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"isMustRZ", boolText(r->isMustRZ())}, {"rzStatus", r->rzStatus()},
            {"lmitTime", r->lmitTime()}});
  return f;
}

Fields readNotice(const Value& dic) {
  auto r = GetNotice::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"content", r->content()}, {"contentIsNull", boolText(r->contentIsNull())},
            {"status", r->status()}, {"noticeId", r->noticeId()}});
  return f;
}

Fields readPtbBalance(const Value& dic) {
  auto r = GetMyPtbResult::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["ptb"] = r->ptb();
  return f;
}

Fields readPtbPay(const Value& dic) {
  auto r = PtbPay::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["orderID"] = r->orderID();
  return f;
}

Fields readDiscountPay(const Value& dic) {
  auto r = DiscountPayWay::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["orderID"] = r->orderID();
  return f;
}

Fields readDiscountBalance(const Value& dic) {
  auto r = GetMyDiscountResult::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["discountNum"] = r->discountNum();
  return f;
}

Fields readNotifyServer(const Value& dic) {
  auto r = NotifyServer::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"messge", r->messge()}, {"url", r->url()}});
  return f;
}

Fields readAlipay(const Value& dic) {
  auto r = AlipayInfo::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["signStr"] = r->signStr();
  return f;
}

Fields readHelp(const Value& dic) {
  auto r = HelpQQAndTel::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"QQ", r->QQ()}, {"TEL", r->TEL()}, {"ttbRate", r->ttbRate()},
            {"libaoShow", r->libaoShow()}});
  return f;
}

// Used both for the OrderRecords itself and for each of its elements, which are OrderRecords too.
Fields recordFields(const OrderRecords& r) {
  Fields f = baseFields(r);
  f.insert({{"orderID", r.orderID()}, {"amount", r.amount()}, {"Paytype", r.Paytype()},
            {"creatSinceTime", r.creatSinceTime()}, {"creatTime", r.creatTime()}});
  return f;
}

Fields readOrderRecords(const Value& dic) {
  auto r = OrderRecords::responseWithDic(dic);
  Fields f = recordFields(*r);
  // Each element also reports its own dataArray count, and the table expects 0 there, so elements
  // carry no nested list.
  f["dataArray.count"] = std::to_string(r->dataArray().size());
  for (std::size_t i = 0; i < r->dataArray().size(); ++i) {
    for (const auto& [name, value] : recordFields(*r->dataArray()[i])) {
      f["dataArray[" + std::to_string(i) + "]." + name] = value;
    }
    f["dataArray[" + std::to_string(i) + "].dataArray.count"] =
        std::to_string(r->dataArray()[i]->dataArray().size());
  }
  return f;
}

Fields readPayWay(const Value& dic) {
  auto r = PayWay::responseWithDic(dic);
  Fields f = baseFields(*r);
  f["data.count"] = std::to_string(r->data().size());
  for (std::size_t i = 0; i < r->data().size(); ++i) {
    // A pay way exposes only the base fields, so its "z" and "b" land in code and mesage.
    for (const auto& [name, value] : baseFields(*r->data()[i])) {
      f["data[" + std::to_string(i) + "]." + name] = value;
    }
  }
  return f;
}

Fields readLoginOut(const Value& dic) { return baseFields(*LoginOut::responseWithDic(dic)); }

Fields readQuickPay(const Value& dic) {
  auto r = QuickPay::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"url", r->url()}, {"orderID", r->orderID()}});
  return f;
}

Fields readGameDetail(const Value& dic) {
  auto r = GameDetail::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"iconURL", r->iconURL()}, {"desc", r->desc()}, {"downLoadURL", r->downLoadURL()},
            {"gameName", r->gameName()}});
  return f;
}

Fields readWeiXin(const Value& dic) {
  auto r = WeiXinInfo::responseWithDic(dic);
  Fields f = baseFields(*r);
  f.insert({{"appid", r->appid()}, {"noncestr", r->noncestr()}, {"package", r->package()},
            {"partnerid", r->partnerid()}, {"prepayid", r->prepayid()}, {"sign", r->sign()},
            {"timestamp", r->timestamp()}});
  return f;
}

// One row per model: its reader, a reply and the map that reply must give.
struct ModelCase {
  const char* name;
  std::function<Fields(const Value&)> read;
  // A reply that fills every field the model reads, each with a value of its own.
  Value reply;
  Fields expected;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// A model built from nothing it can read: no texts, no list elements, booleans false.
Fields emptied(const Fields& full) {
  // Example from OrderRecords: "dataArray.count" becomes "0", "dataArray[0].orderID" is dropped
  // because an empty reply has no elements, and "orderID" becomes "".
  Fields empty;
  for (const auto& [name, value] : full) {
    if (name.find('[') != std::string::npos) continue;
    if (name.ends_with(".count")) {
      empty[name] = "0";
    } else if (value == "true" || value == "false") {
      empty[name] = "false";
    } else {
      empty[name] = "";
    }
  }
  return empty;
}

// The same reply with every text or number inside it (also inside "data") replaced.
Value withLeaves(const Value& v, const std::function<Value(const Value&)>& replace) {
  // Objects and arrays are rebuilt with their keys and lengths kept; only scalar leaves reach
  // replace, so "data" keeps its shape.
  if (v.is_object()) {
    Value out = Value::object();
    for (const auto& [key, item] : v.items()) out[key] = withLeaves(item, replace);
    return out;
  }
  if (v.is_array()) {
    Value out = Value::array();
    for (const auto& item : v) out.push_back(withLeaves(item, replace));
    return out;
  }
  return replace(v);
}

const std::vector<ModelCase>& modelCases() {
  // A static local, built on first use and then copied by ValuesIn. The same short key means
  // different fields in different models: "b" is userName in LoginResult, ptb in GetMyPtbResult
  // and orderID in PtbPay. AlipayInfo, HelpQQAndTel, OrderRecords, GameDetail and WeiXinInfo
  // expect an empty code although their replies carry one, and HelpQQAndTel takes mesage from "d"
  // inside "data".
  static const std::vector<ModelCase> cases = {
      {"LoginResult", readLogin,
       {{"z", "1"}, {"b", "player01"}, {"c", "secret9"}, {"d", "9f1c"}, {"e", "1700000000"},
        {"x", "登录成功"}, {"rz", "1"}, {"ic", "0"}, {"sid", "5521"}, {"isck", "2"}, {"frz", "1"},
        {"nrz", "2"}, {"lmit", "1734567890123"}},
       {{"code", "1"}, {"userName", "player01"}, {"urserPwd", "secret9"}, {"sign", "9f1c"},
        {"sinceTime", "1700000000"}, {"mesage", "登录成功"}, {"rz", "1"}, {"isCancel", "0"},
        {"sid", "5521"}, {"isck", "2"}, {"isMustRZ", "true"}, {"rzStatus", "2"},
        {"lmitTime", "1734567890123"}}},
      {"RegisterResult", readRegister,
       // "e" is there to show that the login time is not read by a registration.
       {{"z", "1"}, {"b", "player02"}, {"c", "pw2"}, {"d", "注册成功"}, {"e", "1700000001"}},
       {{"code", "1"}, {"userName", "player02"}, {"userPwd", "pw2"}, {"mesage", "注册成功"},
        {"sign", ""}, {"sinceTime", ""}}},
      {"rzResult", readRz,
       {{"z", "1"}, {"b", "认证成功"}, {"frz", "1"}, {"nrz", "2"}, {"lmit", "1734567890000"}},
       {{"code", "1"}, {"mesage", "认证成功"}, {"isMustRZ", "true"}, {"rzStatus", "2"},
        {"lmitTime", "1734567890000"}}},
      {"GetNotice", readNotice,
       {{"code", "1"}, {"msg", "ok"}, {"data", {{"content", "维护公告"}, {"status", "1"}, {"id", "17"}}}},
       {{"code", "1"}, {"mesage", "ok"}, {"content", "维护公告"}, {"contentIsNull", "false"},
        {"status", "1"}, {"noticeId", "17"}}},
      {"GetMyPtbResult", readPtbBalance,
       {{"z", "1"}, {"b", "350"}, {"c", "查询成功"}},
       {{"code", "1"}, {"ptb", "350"}, {"mesage", "查询成功"}}},
      {"PtbPay", readPtbPay,
       {{"z", "1"}, {"b", "P20261214001"}, {"c", "支付成功"}},
       {{"code", "1"}, {"orderID", "P20261214001"}, {"mesage", "支付成功"}}},
      {"DiscountPayWay", readDiscountPay,
       {{"z", "1"}, {"b", "D20261214002"}, {"c", "支付成功"}},
       {{"code", "1"}, {"orderID", "D20261214002"}, {"mesage", "支付成功"}}},
      {"GetMyDiscountResult", readDiscountBalance,
       {{"z", "1"}, {"b", "12"}, {"c", "查询成功"}},
       {{"code", "1"}, {"discountNum", "12"}, {"mesage", "查询成功"}}},
      {"NotifyServer", readNotifyServer,
       {{"z", "1"}, {"b", "去支付"}, {"c", "https://pay.example.test/p?id=3"}},
       {{"code", "1"}, {"messge", "去支付"}, {"url", "https://pay.example.test/p?id=3"},
        {"mesage", ""}}},
      {"AlipayInfo", readAlipay,
       // The status keys are there to show that this model leaves its status empty.
       {{"z", "1"}, {"b", "ignored"}, {"c", "app_id=2021&sign=abc"}},
       {{"code", ""}, {"mesage", ""}, {"signStr", "app_id=2021&sign=abc"}}},
      {"HelpQQAndTel", readHelp,
       {{"code", "1"},
        {"data", {{"b", "800123"}, {"z", "400-800-1234"}, {"d", "客服"}, {"c", "10"}, {"e", "1"}}}},
       {{"code", ""}, {"QQ", "800123"}, {"TEL", "400-800-1234"}, {"mesage", "客服"},
        {"ttbRate", "10"}, {"libaoShow", "1"}}},
      {"OrderRecords", readOrderRecords,
       {{"code", "1"},
        {"msg", "ok"},
        {"data",
         {{{"z", "O1"}, {"b", "6"}, {"paytype", "2"}, {"create_time", "1700000100"}, {"d", "2023-11-14"}},
          {{"z", "O2"}, {"b", "30"}, {"paytype", "3"}}}}},
       {{"code", ""}, {"mesage", ""}, {"orderID", ""}, {"amount", ""}, {"Paytype", ""},
        {"creatSinceTime", ""}, {"creatTime", ""}, {"dataArray.count", "2"},
        {"dataArray[0].code", ""}, {"dataArray[0].mesage", ""}, {"dataArray[0].orderID", "O1"},
        {"dataArray[0].amount", "6"}, {"dataArray[0].Paytype", "2"},
        {"dataArray[0].creatSinceTime", "1700000100"}, {"dataArray[0].creatTime", "2023-11-14"},
        {"dataArray[0].dataArray.count", "0"},
        {"dataArray[1].code", ""}, {"dataArray[1].mesage", ""}, {"dataArray[1].orderID", "O2"},
        {"dataArray[1].amount", "30"}, {"dataArray[1].Paytype", "3"},
        {"dataArray[1].creatSinceTime", ""}, {"dataArray[1].creatTime", ""},
        {"dataArray[1].dataArray.count", "0"}}},
      {"PayWay", readPayWay,
       {{"code", "1"}, {"msg", "ok"}, {"data", {{{"z", "3"}, {"b", "平台币"}}, {{"z", "5"}, {"b", "代金券"}}}}},
       {{"code", "1"}, {"mesage", "ok"}, {"data.count", "2"}, {"data[0].code", "3"},
        {"data[0].mesage", "平台币"}, {"data[1].code", "5"}, {"data[1].mesage", "代金券"}}},
      {"LoginOut", readLoginOut, {{"z", "1"}, {"b", "退出成功"}}, {{"code", "1"}, {"mesage", "退出成功"}}},
      {"QuickPay", readQuickPay,
       {{"z", "1"}, {"b", "https://pay.example.test/q"}, {"c", "ok"}, {"d", "Q7"}},
       {{"code", "1"}, {"url", "https://pay.example.test/q"}, {"mesage", "ok"}, {"orderID", "Q7"}}},
      {"GameDetail", readGameDetail,
       {{"z", "1"},
        {"data", {{"z", "https://img.example.test/i.png"}, {"b", "RPG"}, {"e", "https://dl.example.test/"}, {"f", "Orvanta"}}}},
       {{"code", ""}, {"mesage", ""}, {"iconURL", "https://img.example.test/i.png"}, {"desc", "RPG"},
        {"downLoadURL", "https://dl.example.test/"}, {"gameName", "Orvanta"}}},
      {"WeiXinInfo", readWeiXin,
       {{"code", "1"},
        {"data", {{"appid", "wx01"}, {"noncestr", "n0nce"}, {"package", "Sign=WXPay"}, {"partnerid", "1900"},
                  {"prepayid", "wx2026"}, {"sign", "C0FFEE"}, {"timestamp", "1765700000"}}}},
       {{"code", ""}, {"mesage", ""}, {"appid", "wx01"}, {"noncestr", "n0nce"}, {"package", "Sign=WXPay"},
        {"partnerid", "1900"}, {"prepayid", "wx2026"}, {"sign", "C0FFEE"}, {"timestamp", "1765700000"}}},
  };
  return cases;
}

class ReplyModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ReplyModelTest, ReadsEveryFieldFromItsKey) {
  // Whole maps are compared, so a missing field or an unexpected value both fail.
  EXPECT_EQ(GetParam().read(GetParam().reply), GetParam().expected);
}

TEST_P(ReplyModelTest, NothingToReadLeavesEveryFieldEmpty) {
  const Fields empty = emptied(GetParam().expected);
  // Five replies with nothing readable: an empty object, null, the full reply wrapped in a list
  // (so a good reply inside a list is not read), text "1" and number 1.
  for (const Value& reply : {Value::object(), Value(), Value::array({GetParam().reply}), Value("1"), Value(1)}) {
    EXPECT_EQ(GetParam().read(reply), empty) << reply.dump();
  }
}

TEST_P(ReplyModelTest, NumbersAreReadAsTheirDecimalText) {
  // The server sends texts, but a value that arrives as a number reads the same.
  Value numeric = withLeaves(GetParam().reply, [](const Value& leaf) -> Value {
    // This relies on every leaf in the table being text.
    const std::string& text = leaf.get_ref<const std::string&>();
    // Only non-empty all-digit texts turn into numbers: "1734567890123" becomes a 64-bit integer
    // through stoll, while "400-800-1234", "2023-11-14" and "9f1c" stay text.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return leaf;
    return std::stoll(text);
  });
  // Guards against a case with no all-digit text, for which the check below would prove nothing.
  ASSERT_NE(numeric, GetParam().reply);
  EXPECT_EQ(GetParam().read(numeric), GetParam().expected);
}

TEST_P(ReplyModelTest, ValuesThatAreNoTextLeaveTheirFieldsEmpty) {
  // Lists keep their elements, so the records and pay ways are still there, only empty.
  Fields expected = GetParam().expected;
  // List counts are kept because withLeaves keeps arrays and their length; only the elements'
  // contents change.
  for (auto& [name, value] : expected) {
    if (name.ends_with(".count")) continue;
    // "true" becomes "false", "false" stays, and every text field becomes "".
    value = value == "true" ? "false" : (value == "false" ? value : "");
  }
  // Null, a list and an object each replace every scalar leaf; objects around them, elements of
  // "data" included, keep their keys.
  for (const Value& odd : {Value(), Value::array({"1"}), Value::object({{"z", "1"}})}) {
    Value reply = withLeaves(GetParam().reply, [&](const Value&) { return odd; });
    Fields expectedHere = expected;
    // A notice whose content the server sends as null is the one case a null is remembered.
    if (odd.is_null() && expectedHere.contains("contentIsNull")) expectedHere["contentIsNull"] = "true";
    EXPECT_EQ(GetParam().read(reply), expectedHere) << reply.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ReplyModelTest, testing::ValuesIn(modelCases()),
                         testsupport::CaseName());

struct TextCase {
  const char* name;
  Value value;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ReplyTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ReplyTextTest, TextFieldTakesTheTextFormOfTheValue) {
  // The same value is tried at the top level, inside "data" of GetNotice and inside "data" of
  // WeiXinInfo, so all three reading paths give one text.
  auto login = LoginResult::responseWithDic({{"b", GetParam().value}});
  EXPECT_EQ(login->userName(), GetParam().text);
  auto notice = GetNotice::responseWithDic({{"data", {{"status", GetParam().value}}}});
  EXPECT_EQ(notice->status(), GetParam().text);
  auto wechat = WeiXinInfo::responseWithDic({{"data", {{"timestamp", GetParam().value}}}});
  EXPECT_EQ(wechat->timestamp(), GetParam().text);
}

// Texts are kept exactly as sent, blanks and leading zeros included; numbers become decimal text,
// so 100.0 gives "100" and the largest 64-bit unsigned value is written in full; true and false
// give "1" and "0"; null, lists and objects give "".
INSTANTIATE_TEST_SUITE_P(
    Values, ReplyTextTest,
    testing::Values(TextCase{"Text", "abc", "abc"}, TextCase{"EmptyText", "", ""},
                    TextCase{"TextKeptAsItIs", " 007 ", " 007 "}, TextCase{"Chinese", "张三", "张三"},
                    TextCase{"One", 1, "1"}, TextCase{"Zero", 0, "0"}, TextCase{"Negative", -7, "-7"},
                    TextCase{"Real", 12.5, "12.5"}, TextCase{"WholeReal", 100.0, "100"},
                    TextCase{"Milliseconds", 1734567890123LL, "1734567890123"},
                    TextCase{"HugeUnsigned", 18446744073709551615ULL, "18446744073709551615"},
                    TextCase{"True", true, "1"}, TextCase{"False", false, "0"},
                    TextCase{"Null", nullptr, ""}, TextCase{"List", Value::array({"1"}), ""},
                    TextCase{"Object", Value::object({{"v", "1"}}), ""}),
    testsupport::CaseName());

struct FlagCase {
  const char* name;
  Value reply;
  bool isMustRZ;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class MinorsFlagTest : public testing::TestWithParam<FlagCase> {};

TEST_P(MinorsFlagTest, FrzReadsAsTheBooleanOfItsValue) {
  // LoginResult and rzResult must read frz identically.
  EXPECT_EQ(LoginResult::responseWithDic(GetParam().reply)->isMustRZ(), GetParam().isMustRZ);
  EXPECT_EQ(rzResult::responseWithDic(GetParam().reply)->isMustRZ(), GetParam().isMustRZ);
}

// From the table: " +007", "-1" and 0.5 read true while "000" and 0 read false, "yes" and "TRUE"
// read true while "no", "false" and "abc" read false, and lists, objects, null and a missing key
// read false.
INSTANTIATE_TEST_SUITE_P(
    Values, MinorsFlagTest,
    testing::Values(FlagCase{"TextOne", {{"frz", "1"}}, true}, FlagCase{"NumberOne", {{"frz", 1}}, true},
                    FlagCase{"TextZero", {{"frz", "0"}}, false}, FlagCase{"EmptyText", {{"frz", ""}}, false},
                    FlagCase{"Missing", Value::object(), false}, FlagCase{"NumberZero", {{"frz", 0}}, false},
                    FlagCase{"Null", {{"frz", nullptr}}, false},
                    FlagCase{"BlanksSignAndZeros", {{"frz", " +007"}}, true},
                    FlagCase{"OnlyZeros", {{"frz", "000"}}, false}, FlagCase{"MinusOne", {{"frz", "-1"}}, true},
                    FlagCase{"Yes", {{"frz", "yes"}}, true}, FlagCase{"UpperT", {{"frz", "TRUE"}}, true},
                    FlagCase{"No", {{"frz", "no"}}, false}, FlagCase{"False", {{"frz", "false"}}, false},
                    FlagCase{"Letters", {{"frz", "abc"}}, false}, FlagCase{"Half", {{"frz", 0.5}}, true},
                    FlagCase{"JsonTrue", {{"frz", true}}, true}, FlagCase{"JsonFalse", {{"frz", false}}, false},
                    FlagCase{"List", {{"frz", Value::array({1})}}, false},
                    FlagCase{"Object", {{"frz", Value::object({{"a", 1}})}}, false}),
    testsupport::CaseName());

struct MarkCase {
  const char* name;
  Value reply;
  bool success;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class SuccessMarkTest : public testing::TestWithParam<MarkCase> {};

TEST_P(SuccessMarkTest, OnlyTheTextOneMeansSuccess) {
  // Stricter than frz's reading: only the exact text "1" counts, so number 1, true, "01" and " 1"
  // all fail, as does a reply that is no object.
  EXPECT_EQ(ReplyFields::isTextOne(GetParam().reply, "frz"), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SuccessMarkTest,
    testing::Values(MarkCase{"TextOne", {{"frz", "1"}}, true}, MarkCase{"NumberOne", {{"frz", 1}}, false},
                    MarkCase{"JsonTrue", {{"frz", true}}, false}, MarkCase{"LeadingZero", {{"frz", "01"}}, false},
                    MarkCase{"Blank", {{"frz", " 1"}}, false}, MarkCase{"TextZero", {{"frz", "0"}}, false},
                    MarkCase{"Missing", Value::object(), false}, MarkCase{"Null", {{"frz", nullptr}}, false},
                    MarkCase{"ReplyNoObject", Value::array({"1"}), false}),
    testsupport::CaseName());

TEST(GetNoticeTest, TellsANullContentFromAMissingOne) {
  struct Case {
    Value reply;
    bool contentIsNull;
  };
  // Only a content sent as null sets contentIsNull; a missing content, an empty one, a null "data"
  // or a missing "data" do not, and content reads "" in every case.
  for (const Case& c : {Case{{{"code", "1"}, {"data", {{"content", nullptr}, {"id", "4"}}}}, true},
                        Case{{{"code", "1"}, {"data", {{"id", "4"}}}}, false},
                        Case{{{"code", "1"}, {"data", {{"content", ""}}}}, false},
                        Case{{{"code", "1"}, {"data", nullptr}}, false},
                        Case{{{"code", "1"}}, false}}) {
    auto notice = GetNotice::responseWithDic(c.reply);
    EXPECT_EQ(notice->contentIsNull(), c.contentIsNull) << c.reply.dump();
    EXPECT_EQ(notice->content(), "") << c.reply.dump();
  }
}

TEST(GetNoticeTest, DataThatIsNoObjectCountsAsMissing) {
  // code and msg come from the top level and are still read; the status 1 inside the listed
  // element must not be taken from within the list.
  for (const Value& data : {Value::array({{{"status", 1}, {"id", "4"}}}), Value("1"), Value(1), Value()}) {
    auto notice = GetNotice::responseWithDic({{"code", "1"}, {"msg", "ok"}, {"data", data}});
    EXPECT_EQ(notice->code(), "1");
    EXPECT_EQ(notice->mesage(), "ok");
    EXPECT_NE(notice->status(), "1") << data.dump();
    EXPECT_EQ(notice->noticeId(), "") << data.dump();
    EXPECT_EQ(notice->content(), "") << data.dump();
  }
}

TEST(ReplyListTest, ListsOnlyComeFromAList) {
  // A list is built only from an array: an object, a text, a number or null under "data" gives an
  // empty list in both models.
  for (const Value& data : {Value::object({{"z", "O1"}, {"b", "6"}}), Value("O1"), Value(3), Value()}) {
    EXPECT_TRUE(OrderRecords::responseWithDic({{"code", "1"}, {"data", data}})->dataArray().empty())
        << data.dump();
    EXPECT_TRUE(PayWay::responseWithDic({{"code", "1"}, {"data", data}})->data().empty()) << data.dump();
  }
}

TEST(ReplyListTest, EveryElementGivesOneEntryEvenWhenItIsNoObject) {
  // Five elements of five kinds give five entries, and only the object's "z" is read, as orderID
  // for a record and as code for a pay way.
  Value reply = {{"data", {nullptr, "O1", 7, Value::array({"z"}), {{"z", "O4"}}}}};
  auto records = OrderRecords::responseWithDic(reply);
  ASSERT_EQ(records->dataArray().size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records->dataArray()[i]->orderID(), "") << i;
  EXPECT_EQ(records->dataArray()[4]->orderID(), "O4");

  auto ways = PayWay::responseWithDic(reply);
  ASSERT_EQ(ways->data().size(), 5u);
  EXPECT_EQ(ways->data()[3]->code(), "");
  EXPECT_EQ(ways->data()[4]->code(), "O4");
}

TEST(QZBaseResponseTest, BaseBuildsAnEmptyPlainObjectWhateverTheReply) {
  Value reply = {{"z", "1"}, {"x", "ok"}, {"code", "1"}, {"msg", "ok"}, {"b", "name"}};
  // Called through the derived classes' names, the base factory still builds a plain
  // QZBaseResponse and reads nothing from the reply.
  for (const auto& response : {QZBaseResponse::responseWithDic(reply),
                               LoginResult::QZBaseResponse::responseWithDic(reply),
                               GetNotice::QZBaseResponse::responseWithDic(reply)}) {
    ASSERT_NE(response, nullptr);
    const QZBaseResponse& object = *response;
    EXPECT_EQ(typeid(object), typeid(QZBaseResponse));
    EXPECT_EQ(response->code(), "");
    EXPECT_EQ(response->mesage(), "");
  }
}

TEST(QZBaseResponseTest, EveryReplyBuildsANewObject) {
  Value reply = {{"z", "1"}, {"b", "player01"}};
  auto first = LoginResult::responseWithDic(reply);
  auto second = LoginResult::responseWithDic(reply);
  // Distinct pointers, and setting one object's name leaves the other's as read.
  EXPECT_NE(first, second);
  first->setUserName("changed");
  EXPECT_EQ(second->userName(), "player01");
}

}  // namespace
