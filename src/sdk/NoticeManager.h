#pragma once
// Local notifications by tag, the push switch, the push-open value and push topics. The base
// class does nothing (push off, open value "-1"); NoticeManager_Android forwards local notices
// and the push switch to com.plexa.hostside.Notification and topics to
// com.plexa.hostside.FirebaseNotification, letting native failures reach the caller;
// NoticeManager_iOS behaves as the base. Only the scripts call it. Main thread only.
#include <cstdint>
#include <string>

#include "engine/android/NativeClass.h"

namespace zef {

class NoticeManager {
  public:
    // A plain record for the scripts; no operation takes or gives one.
    struct RegisterNoticeParam {
        std::string message;
        std::string tag;
        std::string fireTime;
        std::int32_t repeatInterval = 0;
    };

    virtual ~NoticeManager() = default;

    virtual void SubscribeToTopic(std::string tag, std::string topic);
    virtual void UnsubscribeFromTopic(std::string tag);
    virtual void SetPushState(bool isOpen);
    virtual bool GetPushState();
    virtual std::string GetPushOpenValue();
    virtual void PushCallBack(std::string resultJson);
    virtual void InitNotifiction();
    virtual void EveryDayLocalNotification(std::string message, std::string tag, std::string fireTime,
                                           std::int32_t repeatInterval);
    virtual void CancelEveryDayLocalNotification(std::string tag);
    virtual void RegisterNotification(std::string tag, std::string message, std::string fireTimeSinceNow,
                                      std::int32_t repeatInterval);
    virtual void CancelNotification(std::string tag);
};

class NoticeManager_Android : public NoticeManager {
  public:
    NoticeManager_Android();

    void SubscribeToTopic(std::string tag, std::string topic) override;
    void UnsubscribeFromTopic(std::string tag) override;
    void SetPushState(bool isOpen) override;
    bool GetPushState() override;
    std::string GetPushOpenValue() override;
    // The native notice takes the time and the tag; its text is the native side's own.
    void RegisterNotification(std::string tag, std::string message, std::string fireTimeSinceNow,
                              std::int32_t repeatInterval) override;
    void CancelNotification(std::string tag) override;

  private:
    engine::NativeClass _jc;
    engine::NativeClass _firebaseJc;
};

class NoticeManager_iOS : public NoticeManager {};

}  // namespace zef
