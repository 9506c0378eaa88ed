-- A title belongs to the unit of its student's enrolment. Older versions
-- filed the titles of the editions' booklet generators under unit "01"
-- whatever unit the student studied in; they go to the student's unit: a
-- title under "01" whose student has no enrolment in "01" that school year
-- and an enrolment in exactly one other unit. A student enrolled in "01"
-- that year, or in several other units, or in none, keeps his titles where
-- they are. The unit is a guess from the enrolments there are now (his
-- record of "01" may have been deleted): a title paid, or holding a nosso
-- número a slip or the bank knows, is never moved by it; it stays in "01"
-- and the upgrade lists it. The upgrade lists each title it moves; it
-- refuses (and moves nothing) when the student's unit already holds the
-- same title or the same nosso número.
UPDATE XOVDCAR C SET C.CARNUMUNI = (SELECT MIN(H.HISNUMUNI) FROM XOVDHIS H
    WHERE H.HISANOLET = C.CARANOLET AND H.HISNUMMAT = C.CARNUMMAT)
  WHERE TRIM(C.CARNUMUNI) = '01'
    AND (C.CARDATPAG IS NULL OR C.CARDATPAG <= DATE '1950-01-01')
    AND TRIM(LEADING '0' FROM TRIM(COALESCE(C.CARNOSSO, ''))) = ''
    AND NOT EXISTS (SELECT 1 FROM XOVDHIS H WHERE TRIM(H.HISNUMUNI) = '01' AND H.HISANOLET = C.CARANOLET
                    AND H.HISNUMMAT = C.CARNUMMAT)
    AND (SELECT COUNT(DISTINCT H.HISNUMUNI) FROM XOVDHIS H WHERE H.HISANOLET = C.CARANOLET
         AND H.HISNUMMAT = C.CARNUMMAT) = 1;
-- The cheques of a moved title go with it; those of a title that stayed
-- stay.
UPDATE XOVDCHEQUE Q SET Q.CHEQNUMUNI = (SELECT MIN(H.HISNUMUNI) FROM XOVDHIS H
    WHERE H.HISANOLET = Q.CHEQANOLET AND H.HISNUMMAT = Q.CHEQNUMMAT)
  WHERE TRIM(Q.CHEQNUMUNI) = '01'
    AND NOT EXISTS (SELECT 1 FROM XOVDCAR C WHERE TRIM(C.CARNUMUNI) = '01' AND C.CARANOLET = Q.CHEQANOLET
                    AND C.CARNUMMAT = Q.CHEQNUMMAT AND C.CARNUMPAR = Q.CHEQNUMPAR AND C.CARTIPPAG = Q.CHEQTIPPAG
                    AND (C.CARTIPPAG <> 'E' OR COALESCE(C.CARCODEVE, 0) = Q.CHEQCODEVE))
    AND NOT EXISTS (SELECT 1 FROM XOVDHIS H WHERE TRIM(H.HISNUMUNI) = '01' AND H.HISANOLET = Q.CHEQANOLET
                    AND H.HISNUMMAT = Q.CHEQNUMMAT)
    AND (SELECT COUNT(DISTINCT H.HISNUMUNI) FROM XOVDHIS H WHERE H.HISANOLET = Q.CHEQANOLET
         AND H.HISNUMMAT = Q.CHEQNUMMAT) = 1;
