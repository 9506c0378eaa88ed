-- Every demo title carries its family (the student's ALUNUMCOD), as the
-- title generation of the Brix edition writes it: the family payment
-- position reads the titles of a family by it.
UPDATE XOVDCAR C SET CARNUMCOD = (SELECT A.ALUNUMCOD FROM XOVDALU A
                                  WHERE A.ALUNUMUNI = C.CARNUMUNI AND A.ALUNUMMAT = C.CARNUMMAT)
WHERE C.CARNUMCOD IS NULL;
