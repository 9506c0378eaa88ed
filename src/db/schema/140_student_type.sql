-- The student's own type (ALUTIPMAT) is the enrolment type of the student's
-- latest school year; the student window now writes it with the enrolment.
-- Students saved before have it filled in from that enrolment.
UPDATE XOVDALU A SET A.ALUTIPMAT = (SELECT FIRST 1 H.HISTIPMAT FROM XOVDHIS H
                                    WHERE H.HISNUMUNI = A.ALUNUMUNI AND H.HISNUMMAT = A.ALUNUMMAT
                                    ORDER BY H.HISANOLET DESC)
WHERE A.ALUTIPMAT IS NULL OR TRIM(A.ALUTIPMAT) = '';
