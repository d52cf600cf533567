# Replies of the synchronous facade's operations through each family's
# shaping: goods, popular goods and store searches, the store record, the
# address book and regions, the user's figures and the version check.
mirevo_fuzz(facade_operation_replies SOURCE ${CMAKE_CURRENT_LIST_DIR}/netservice/FacadeOperationRepliesFuzz.cpp
            LIBS mirevo_classes)
