// The output records as JavaScript sees them, and the builders and
// accessors through which the module object makes and reads records.

#include <gtest/gtest.h>

#include <future>

#include "TestSigninObject.h"
#include "google-signin-bridge/generated/OneTapRecordAccess.h"
#include "js/Values.h"
#include "testsupport/JSEvaluation.h"

namespace {

using namespace quorin::googlesignin;
using testsupport::evaluate;

// Writes `value` to the global `written` and answers [keys, JSON text].
template <class Record>
std::string written(js::Runtime& runtime, const Record& value) {
  // The record is copied into the job and converted there, where a JSContextRef for the runtime is
  // at hand.
  runtime.post([value](JSContextRef ctx) {
    js::setProperty(ctx, JSContextGetGlobalObject(ctx), "written", bridge::Convert<Record>::toJS(ctx, value));
  });
  // Object.keys lists absent fields too, which JSON.stringify leaves out.
  return evaluate(runtime, "[Object.keys(written), JSON.stringify(written)]");
}

TEST(SigninRecords, KeysComeInDeclarationOrderWithAbsentFieldsUndefined) {
  js::Runtime runtime;
  const auto absent = std::optional<Variant_NullMarker_String>();
  // `absent` is an empty optional and `null` holds a NullMarker; the expected texts show the first
  // as an omitted JSON field and the second as null.
  const auto null = std::optional<Variant_NullMarker_String>(NullMarker());
  EXPECT_EQ(written(runtime, makeOneTapResponse(OneTapResponseType::cancelled, std::nullopt)),
            R"([["type","data"],"{\"type\":\"cancelled\"}"])");
  // The `in` check shows the key exists even though its value is undefined.
  EXPECT_EQ(evaluate(runtime, "'data' in written && written.data === undefined"), "true");
  EXPECT_EQ(written(runtime, makeOneTapUser("u", absent, absent, absent, absent, absent)),
            R"([["id","email","name","givenName","familyName","photo"],"{\"id\":\"u\"}"])");
  EXPECT_EQ(written(runtime, makeOneTapUser("u", null, null, null, null, null)),
            R"([["id","email","name","givenName","familyName","photo"],"{\"id\":\"u\",\"email\":null,\"name\":null,\"givenName\":null,\"familyName\":null,\"photo\":null}"])");
  EXPECT_EQ(written(runtime, makeOneTapResponse(OneTapResponseType::noSavedCredentialFound,
                                                Variant_NullMarker_OneTapSuccessData(NullMarker()))),
            R"([["type","data"],"{\"type\":\"noSavedCredentialFound\",\"data\":null}"])");
  // In the sample data familyName is absent, so it is missing from the JSON, while givenName and
  // serverAuthCode are null.
  EXPECT_EQ(written(runtime, makeOneTapResponse(OneTapResponseType::success,
                                                Variant_NullMarker_OneTapSuccessData(sampleSuccessData()))),
            R"([["type","data"],"{\"type\":\"success\",\"data\":{\"user\":{\"id\":\"1234\",\"email\":\"ada@example.com\",\"name\":\"Ada Lovelace\",\"givenName\":null,\"photo\":\"https://photos.example/ada\"},\"scopes\":[\"email\",\"profile\"],\"idToken\":\"id-token\",\"serverAuthCode\":null}}"])");
  EXPECT_EQ(written(runtime, makeOneTapAuthorizationResult(absent, Variant_NullMarker_String(std::string("code")))),
            R"([["accessToken","serverAuthCode"],"{\"serverAuthCode\":\"code\"}"])");
  EXPECT_EQ(written(runtime, GetTokensResponse("id", "access")),
            R"([["idToken","accessToken"],"{\"idToken\":\"id\",\"accessToken\":\"access\"}"])");
  // All three characters reach JavaScript, so the string is not cut at the embedded NUL; its keys
  // are the string's indices.
  EXPECT_EQ(written(runtime, std::string("a\0b", 3)), R"([["0","1","2"],"\"a\\u0000b\""])");
}

TEST(SigninRecords, AResponseTypeOutsideItsCasesIsRefused) {
  js::Runtime runtime;
  std::promise<std::string> failure;
  // Captured by reference; the test blocks on get() until the job has set the promise.
  runtime.post([&](JSContextRef ctx) {
    try {
      // -3 lies outside the enum's cases, so the conversion must throw std::invalid_argument
      // naming the value; `accepted` marks a conversion that did not throw.
      bridge::Convert<OneTapResponseType>::toJS(ctx, static_cast<OneTapResponseType>(-3));
      failure.set_value("accepted");
    } catch (const std::invalid_argument& error) {
      failure.set_value(error.what());
    }
  });
  EXPECT_EQ(failure.get_future().get(), "Cannot convert OneTapResponseType to JS - invalid value: -3!");
}

TEST(SigninRecords, AccessorsGiveBackWhatBuildersTookInAllThreeStates) {
  // `text` builds a value, `null` a NullMarker, and std::nullopt leaves a field absent, the three
  // states each accessor must give back.
  const auto text = [](const char* value) { return std::optional(Variant_NullMarker_String(std::string(value))); };
  const auto null = std::optional(Variant_NullMarker_String(NullMarker()));
  const auto user = makeOneTapUser("id", text("e"), null, std::nullopt, text("f"), null);
  EXPECT_EQ(idOf(user), "id");
  EXPECT_EQ(emailOf(user)->second(), "e");
  // isFirst marks the NullMarker alternative, while second() reads the string.
  EXPECT_TRUE(nameOf(user)->isFirst());
  // An absent field gives an empty optional rather than a NullMarker.
  EXPECT_FALSE(givenNameOf(user).has_value());
  EXPECT_EQ(familyNameOf(user)->second(), "f");
  EXPECT_TRUE(photoOf(user)->isFirst());

  const auto data = makeOneTapSuccessData(user, {"a", "b"}, "token", std::nullopt);
  EXPECT_EQ(idOf(userOf(data)), "id");
  EXPECT_EQ(scopesOf(data), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(idTokenOf(data), "token");
  EXPECT_FALSE(serverAuthCodeOf(data).has_value());

  const auto response = makeOneTapResponse(OneTapResponseType::success, Variant_NullMarker_OneTapSuccessData(data));
  EXPECT_EQ(typeOf(response), OneTapResponseType::success);
  EXPECT_EQ(idTokenOf(dataOf(response)->second()), "token");
  // A response built without data gives an empty optional from dataOf.
  EXPECT_FALSE(dataOf(makeOneTapResponse(OneTapResponseType::cancelled, std::nullopt)).has_value());

  const auto result = makeOneTapAuthorizationResult(null, text("code"));
  EXPECT_TRUE(accessTokenOf(result)->isFirst());
  EXPECT_EQ(serverAuthCodeOf(result)->second(), "code");

  // A byte that cannot appear in UTF-8, in the client id and in a scope, is expected back replaced
  // by a three-byte sequence, neither kept nor dropped.
  const auto params = makeOneTapConfigureParams("web\xFF", null, true, std::nullopt, text("n"),
                                                Variant_NullMarker__String_(std::vector<std::string>{"s\xC0"}), false);
  EXPECT_EQ(webClientIdOf(params), "web\xEF\xBF\xBD");
  EXPECT_TRUE(iosClientIdOf(params)->isFirst());
  EXPECT_EQ(offlineAccessOf(params), true);
  EXPECT_FALSE(hostedDomainOf(params).has_value());
  EXPECT_EQ(nonceOf(params)->second(), "n");
  EXPECT_EQ(scopesOf(params)->second(), (std::vector<std::string>{"s\xEF\xBF\xBD"}));
  EXPECT_EQ(autoSelectOnSignInOf(params), false);
}

}  // namespace
