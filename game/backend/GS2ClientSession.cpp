// The session: connection profile, account creation and login, gateway, take-over, finalisation.
#include "backend/BackendRequest.h"
#include "backend/GS2Client.h"
#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"

namespace {

// A new account gives "Login Success True", an existing one "Login Success False".
std::string LoginText(bool newAccount) { return std::string("Login Success ") + (newAccount ? "True" : "False"); }

}  // namespace

// Reports nothing to its caller directly: success shows as a non-null gs2Client. A login has to
// follow, because the old session is dropped here.
eng::Routine GS2Client::CreateGS2Client() {
    GS2Client* self = Instance();
    if (!self || !self->backend_) {
        OnError(NoClient("CreateGS2Client"));
        co_return;
    }
    // The routine suspends below and the object may be destroyed meanwhile, so the instance is
    // looked up through the handle afterwards. The raw pointers are used only before the wait.
    eng::Handle<GS2Client> handle = eng::HandleOf(self);
    gamebackend::Client* backend = self->backend_.get();
    // A new profile replaces the old one, which is finalised so its sessions do not linger.
    if (self->gs2Profile && !self->gs2Profile->token.empty()) {
        backend->FinalizeProfile(*self->gs2Profile, [](const EmptyRecord& record) {
            if (record.error) Loggeer::DebugLog(record.error->message);
        });
    }
    // Cleared before the request, so operations started during the wait end as having no client
    // instead of using the profile being finalised. If the initialisation fails, this state
    // remains, with a profile whose token is empty.
    self->gs2Client = nullptr;
    self->gs2GameSession.reset();
    self->gs2Profile = gamebackend::Profile{};

    auto pending = NewPendingRecord<gamebackend::Profile>();
    backend->InitializeProfile(self->clientId, self->clientSecret, true, true, FillOnArrival(pending));
    IncrementRequestCount("", "CreateGS2Client");
    co_await Arrival(pending);
    const gamebackend::Result<gamebackend::Profile>& record = **pending;
    if (record.error) {
        OnError(*record.error);
        co_return;
    }
    // Either the object or its backend may have gone during the wait, and then the new profile is
    // dropped. Setting gs2Client last is what lets the other operations through.
    if (GS2Client* still = handle.Get(); still && still->backend_) {
        still->gs2Profile = *record.result;
        still->gs2Client = still->backend_.get();
    }
}

// Makes up to two requests of its own, an account creation when needed and then the login, and
// registers the user through SetLoginUserID before reporting success.
eng::Routine GS2Client::CreateAndLoginAction(LoginAction action, std::optional<Credentials> typed) {
    // Captures the action by reference, which holds only while this routine lives, so the lambda
    // must not be handed to a callback.
    auto fail = [&action](const std::string& text) {
        if (action) action(LoginState::Failed, text);
    };
    GS2Client* self = Instance();
    if (!Connected(self)) {
        Loggeer::ErrorLog("CreateAndLoginAction: no backend client, the login is not tried");
        fail("no backend client");
        co_return;
    }
    if (!UserData::DataBank) {
        Loggeer::ErrorLog("CreateAndLoginAction: no player record, the login is not tried");
        fail("no player record");
        co_return;
    }
    eng::Handle<GS2Client> handle = eng::HandleOf(self);

    bool newAccount = false;
    // One empty field is enough: a stored id without a password is replaced together with it by
    // the new account. Typed credentials never create an account.
    if (!typed && (UserData::DataBank->gs2UserID.empty() || UserData::DataBank->gs2Passward.empty())) {
        auto created = NewPendingRecord<gamebackend::Account>();
        IncrementRequestCount("", "CreateAndLoginAction");
        self->gs2Client->CreateAccount(self->CurrentProfile(), accountNamespaceName, FillOnArrival(created));
        co_await Arrival(created);
        const AccountRecord& record = **created;
        if (record.error) {
            OnError(*record.error);
            fail(record.error->FullText());
            co_return;
        }
        // Checked again because the record may have been unloaded while the request was under way.
        if (!UserData::DataBank) {
            Loggeer::ErrorLog("CreateAndLoginAction: the player record went away; the new account is lost");
            fail("no player record");
            co_return;
        }
        UserData::DataBank->gs2UserID = record.result->userId;
        UserData::DataBank->gs2Passward = record.result->password;
        // Saved before the login is tried, so a failed login does not lose the account. The next
        // attempt finds it, creates no other, and reports Success rather than SuccessNewUser.
        UserData::Save();
        newAccount = true;
    }
    // The record exists here on both paths: it was checked at the start and, after a creation,
    // again following the wait.
    const std::string userId = typed ? typed->userId : UserData::DataBank->gs2UserID;
    const std::string password = typed ? typed->password : UserData::DataBank->gs2Passward;

    // Creating an account may have suspended the routine, and the instance or its client can have
    // gone in that time.
    self = handle.Get();
    if (!Connected(self)) {
        fail("no backend client");
        co_return;
    }
    Loggeer::DebugLog("User " + userId);
    // Dropped before the request, so a failed login leaves no session at all, not the previous
    // player's.
    self->gs2GameSession.reset();
    auto login = NewPendingRecord<gamebackend::GameSession>();
    IncrementRequestCount("", "CreateAndLoginAction");
    self->gs2Client->Login(self->CurrentProfile(), accountNamespaceName, self->accountEncryptionKeyId, userId, password,
                           FillOnArrival(login));
    co_await Arrival(login);
    const gamebackend::Result<gamebackend::GameSession>& record = **login;
    if (record.error) {
        OnError(*record.error);
        fail(record.error->FullText());
        co_return;
    }
    self = handle.Get();
    if (!self) {
        fail("no backend client");
        co_return;
    }
    self->gs2GameSession = *record.result;
    // If the record has gone, the login still counts; the typed credentials are just not kept.
    if (typed && UserData::DataBank) {
        UserData::DataBank->gs2UserID = typed->userId;
        UserData::DataBank->gs2Passward = typed->password;
        UserData::Save();
    }
    // Must follow the assignment of the session, which SetLoginUserID sends. That routine only
    // logs its errors, so a failure there does not turn the login into a failed one.
    co_await SetLoginUserID();
    if (action) action(newAccount ? LoginState::SuccessNewUser : LoginState::Success, LoginText(newAccount));
}

eng::Routine GS2Client::SetLoginUserID() {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        Loggeer::ErrorLog("SetLoginUserID: no backend client");
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::GatewayUser>();
    IncrementRequestCount("同時ログイン制限", "SetLoginUserID");
    self->gs2Client->SetUserId(self->Session(), kGatewayNamespace, false, FillOnArrival(pending));
    co_await Arrival(pending);
    const gamebackend::Result<gamebackend::GatewayUser>& record = **pending;
    Loggeer::DebugLog(record.error ? record.error->message : std::string("ログイン制限"));
}

// Works over the game session, so it acts for the player who is logged in. Errors go to the record
// and the log, not to OnError.
eng::Routine GS2Client::SetTakeOver(std::function<void(const TakeOverRecord&)> callback, std::string userIdentifier,
                                    std::string password) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        const TakeOverRecord record = TakeOverRecord::Fail(NoClient("SetTakeOver"));
        if (callback) callback(record);
        Loggeer::DebugLog(record.error->message);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::TakeOverSetting>();
    IncrementRequestCount("", "SetTakeOver");
    self->gs2Client->AddTakeOverSetting(self->Session(), accountNamespaceName, 0, std::move(userIdentifier),
                                        std::move(password), FillOnArrival(pending));
    co_await Arrival(pending);
    const TakeOverRecord& record = **pending;
    if (callback) callback(record);
    if (record.error) Loggeer::DebugLog(record.error->message);
}

// Uses the profile instead of a session, so it needs no login first. It only stores the account it
// receives; the current session stays until CreateAndLoginAction logs in with the stored
// credentials.
eng::Routine GS2Client::DoTakeOver(std::function<void(const AccountRecord&)> callback, std::string userIdentifier,
                                   std::string password) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        const AccountRecord record = AccountRecord::Fail(NoClient("DoTakeOver"));
        Loggeer::DebugLog(record.error->message);
        if (callback) callback(record);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Account>();
    IncrementRequestCount("", "DoTakeOver");
    self->gs2Client->DoTakeOver(self->CurrentProfile(), accountNamespaceName, 0, std::move(userIdentifier),
                                std::move(password), FillOnArrival(pending));
    co_await Arrival(pending);
    const AccountRecord& record = **pending;
    if (record.error) {
        Loggeer::DebugLog(record.error->message);
    } else if (UserData::DataBank) {
        UserData::DataBank->gs2UserID = record.result->userId;
        UserData::DataBank->gs2Passward = record.result->password;
        UserData::Save();
    } else {
        // The callback below still gets the successful record, so success there does not prove
        // that the account was saved.
        Loggeer::ErrorLog("DoTakeOver: no player record to keep the account in");
    }
    // Comes after the save, so the callback can start a login with the new credentials straight
    // away.
    if (callback) callback(record);
}

// Ends the profile but leaves the backend open, so CreateGS2Client can set up a new one later.
eng::Routine GS2Client::Finalize() {
    GS2Client* self = Instance();
    if (!self || !self->backend_ || !self->gs2Profile) co_return;
    Loggeer::DebugLog("GS2Client: shutting down the backend client");
    // Copied because the member is cleared before the request that needs it.
    const gamebackend::Profile profile = *self->gs2Profile;
    // All three are cleared before the wait, so no operation starts on the ending profile and
    // CloseBackend does not finalise it a second time.
    self->gs2Client = nullptr;
    self->gs2GameSession.reset();
    self->gs2Profile.reset();
    // A profile that was never initialised has no token and needs no request.
    if (profile.token.empty()) co_return;
    auto pending = NewPendingRecord<gamebackend::Empty>();
    self->backend_->FinalizeProfile(profile, FillOnArrival(pending));
    co_await Arrival(pending);
    if ((*pending)->error) Loggeer::DebugLog((*pending)->error->message);
}
