# Replies of the synchronous facade's operations through each family's
# shaping: goods, popular goods and store searches, the store record, the
# address book and regions, the user's figures and the version check.
mirevo_fuzz(facade_operation_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/netservice/FacadeOperationRepliesFuzz.cpp
            LIBS mirevo_classes)

# Replies of the login session's older gateway operations: the password
# login, the WeChat login, the registrations and the response cookie.
mirevo_fuzz(legacy_login_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/netservice/LegacyLoginRepliesFuzz.cpp
            LIBS mirevo_classes)
