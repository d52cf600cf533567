# Decoders of outside input in the application shell and the login screens:
# the raw crash record and the report read back at start, remote-notification
# payloads, and the sign-in, binding, agreement and profile replies.
set(_app_fuzz ${CMAKE_CURRENT_LIST_DIR}/app)
mirevo_fuzz(crash_record SOURCE ${_app_fuzz}/CrashRecordFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(remote_notification SOURCE ${_app_fuzz}/RemoteNotificationFuzz.cpp LIBS mirevo_classes)
mirevo_fuzz(login_replies SOURCE ${_app_fuzz}/LoginReplyFuzz.cpp LIBS mirevo_classes)
# The feedback banner and feedback replies, and the user's figures.
mirevo_fuzz(feedback_replies SOURCE ${_app_fuzz}/FeedbackReplyFuzz.cpp LIBS mirevo_classes)
